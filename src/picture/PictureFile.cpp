/*
 * Turns a tool path into picture bytes in the format that the file name's ending asks for, then
 * writes them. The SVG branch produces text and needs no application; the PNG branch makes sure a
 * QGuiApplication exists, paints into an image and encodes it in memory. Both pass the finished
 * bytes to Save, so a failed encoding never opens the target file.
 */
#include "picture/PictureFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <sstream>

#include "convert/SvgPicture.h"
#include "picture/PathPainter.h"

namespace chordmill {

namespace {

// Text needs fonts, and fonts need an application; without a screen the offscreen platform
// serves.
void EnsureGuiApplication() {
    // Qt allows one application object per process, so one that the host made is used as it is.
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    // The variable must be set before the application is constructed, which reads it; a platform
    // already named there wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The command line words its own errors; the platform's notes about the session are noise.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // QGuiApplication keeps referring to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "chordmill-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

QImage PaintImage(const ToolPath& path, ViewKind kind, QSize size) {
    EnsureGuiApplication();
    QImage image(size, QImage::Format_RGB32);
    PathView view;
    view.SetKind(kind);
    // The legend's strip is taken off before fitting; the floor of 1 keeps the height positive in
    // a picture lower than the legend.
    const QSizeF pathSize(size.width(), std::max(size.height() - kLegendHeight, 1.0));
    FitToolPath(path, view, pathSize.width(), pathSize.height(), kPictureMargin);
    QPainter painter(&image);
    // A new QImage has undefined pixels, and the strip below the path's area needs white too.
    painter.fillRect(image.rect(), Qt::white);
    PainterCanvas canvas;
    PaintToolPath(painter, image, path, view, QRect(QPoint(0, 0), pathSize.toSize()), canvas);
    PaintLegend(painter, path, view, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool Save(const QString& file, const QByteArray& bytes, QString& error) {
    QSaveFile out(file);
    // QSaveFile replaces the target only in commit, so a failed open or a short write returns with
    // the old file intact.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        error = "cannot write the picture " + file + ": " + out.errorString() +
                ". Check that the folder exists and can be written.";
        return false;
    }
    return true;
}

}  // namespace

bool IsPictureFileName(const QString& file) {
    return file.endsWith(".svg", Qt::CaseInsensitive) || file.endsWith(".png", Qt::CaseInsensitive);
}

bool WritePictureFile(const ToolPath& path, ViewKind kind, QSize size, const QString& file,
                      QString& error) {
    if (file.endsWith(".svg", Qt::CaseInsensitive)) {
        std::ostringstream text;
        WriteSvgPicture(path, kind, size.width(), size.height(), text);
        return Save(file, QByteArray::fromStdString(text.str()), error);
    }
    if (!file.endsWith(".png", Qt::CaseInsensitive)) {
        error = "the picture " + file + " must end in .svg or .png";
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!PaintImage(path, kind, size).save(&buffer, "PNG")) {
        error = "cannot encode the picture " + file + " as PNG";
        return false;
    }
    return Save(file, bytes, error);
}

}  // namespace chordmill
