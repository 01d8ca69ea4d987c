#pragma once
// The replacement window as plain state: what the logic's hooks would show, for tests that run its
// logic without widgets.
#include "hostedfiles/singlefileupload.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Every hook of the view, recording what the logic asks of its window.
struct FakeReplacementWindow {
    QString path;
    bool enabled = true;
    bool turnsEnabled = false;
    bool leftEnabled = false, rightEnabled = false;
    bool picZip = true, watermark = false;
    bool locked = false;
    QString zipCaption;
    QString selectInfo;
    QString shown;           // "preview:<path>", "swf1", "png1", "" after a clear
    QSize previewSize;       // the size of the picture the preview was given
    bool loadWorks = true;
    QList<QSize> turnSources;  // the copy each turn was given
    QList<float> turnedAngles;
    int watermarkDialogs = 0;
    bool searchEnabled = true;
    bool waitShown = false;

    void wire(SingleFileUploadView& v) {
        v.pathText = [this] { return path; };
        v.setPath = [this](const QString& p) { path = p; };
        v.enableWindow = [this](bool on) { enabled = on; };
        v.doEvents = [] {};
        v.showListPicture = [this](ChosenShow k) { shown = k == ChosenShow::FlashPicture ? "swf1" : "png1"; };
        v.fitPreview = [this](const QImage& p) {
            shown = QStringLiteral("preview:") + path.trimmed();
            previewSize = p.size();
        };
        v.clearPreview = [this] { shown.clear(); };
        v.enableTurns = [this](bool on) { leftEnabled = rightEnabled = turnsEnabled = on; };
        v.enableTurnButton = [this](int step, bool on) { (step < 0 ? leftEnabled : rightEnabled) = on; };
        v.loadTurnSource = [this](const QImage& copy) {
            turnSources << copy.size();
            return loadWorks;
        };
        v.showTurned = [this](float a) {
            turnedAngles << a;
            return true;
        };
        v.setSelectInfo = [this](const QString& t) { selectInfo = t; };
        v.watermarkTicked = [this] { return watermark; };
        v.picZipTicked = [this] { return picZip; };
        v.lockPicZip = [this](bool l, const QString& c) {
            if (l) picZip = true;
            locked = l;
            zipCaption = c;
        };
        v.openWatermarkSettings = [this] { ++watermarkDialogs; };
        v.showScreenshotWarning = [] {};
        v.enableSearch = [this](bool on) { searchEnabled = on; };
        v.enableUpload = [](bool) {};
        v.showWait = [this](bool s, const QString&) { waitShown = s; };
        v.setUploadNow = [](const QString&) {};
        v.runComposer = [](const UploadPictureRequest&) { return PreparedPicture{}; };
        v.renderThumbnail = [](const QString&, const QString&) { return false; };
        v.showInFileManager = [](int, const QString&) {};
        v.clearTurnPreview = [] {};
        v.closeWindow = [] {};
    }
};
