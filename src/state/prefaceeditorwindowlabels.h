#pragma once
// The preface editor's hidden labels that other windows read or write (the publish dialog, the
// materials library). Static data, so they exist without the window; the window class derives
// from this struct and resets them when it opens. Data only.
#include "platform/statereset.h"

#include <QImage>
#include <QSize>
#include <QString>

struct PrefaceEditorWindowLabels {
    // State of the preface's background: "0" unchanged, "1" a new local picture waits for upload,
    // "2" removed, "3" taken from the materials library. The publish dialog sets it to "0" after
    // the upload and after an accepted publish.
    static inline QString labBJFlag;
    // Target of the materials library ("0" background) and the address of the page it shows.
    static inline QString labURLFlag;
    static inline QString labSCURL;
    // The chosen background, which the editor fills to measure it and the crop dialog cuts from: a
    // copy no larger than the crop shows it, standing for a picture of imgSizeNatural pixels (its
    // own size when that is not given). Both go when the editor closes (releasePicture).
    static inline QImage imgSize;
    static inline QSize imgSizeNatural;

    // The design values (every opening of the editor starts from them).
    static void resetLabels() {
        labBJFlag = QStringLiteral("0");
        labURLFlag.clear();
        labSCURL.clear();
        releasePicture();
    }
    static void releasePicture() {
        imgSize = QImage();
        imgSizeNatural = QSize();
    }
};
inline const bool prefaceEditorWindowLabelsRegistered = RegisterStateReset(&PrefaceEditorWindowLabels::resetLabels);
using frm卷首语设置Labels = PrefaceEditorWindowLabels;  // 卷首语设置 preface editor
