#pragma once
// The cell preview's pictures at the size they show: a photo of many megapixels chosen for a cell
// is shown from a copy made aside (the part a background shows at its own scale, a foreground
// reduced to its shown size), so the web engine neither decodes nor holds the whole photo. The
// page keeps naming the chosen file; its request for it is served from the copy. What is applied
// or published is still made from the chosen file.
#include <QDateTime>
#include <QHash>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

class PreviewCopies : public QWebEngineUrlRequestInterceptor {
public:
    explicit PreviewCopies(QObject* parent = nullptr);

    // Makes the copy of path as the page shows it, unless it has one already or the file shows
    // whole as it is (no larger than shown, a GIF, which may move, or no picture the gate reads).
    // background: shown at its own size from its top-left corner over a cell of shown pixels;
    // otherwise scaled to shown. The read runs aside under the wait cursor.
    void prepare(const QString& path, QSize shown, bool background);
    // The copy served for path's request, empty where the file is served as it is.
    QString copyOf(const QString& path) const;

    // The requests served from a copy so far.
    int served() const { return m_served; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    struct Copy {
        QSize shown;
        bool background = false;
        QDateTime modified;  // the file as it was read: one written over since is read again
        QString file;  // empty: served as it is
    };
    QTemporaryDir m_dir;
    QHash<QString, Copy> m_copies;
    int m_made = 0;
    int m_served = 0;
};
