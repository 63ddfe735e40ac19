#include "picture_files.h"

#include "picture/keyboard_picture.h"
#include "picture/picture_texts.h"
#include "platform/string_ids.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cmath>

namespace morva {

namespace {
// A PNG larger than this many pixels is refused rather than allocated.
constexpr qint64 kLargestPngPixels = 120'000'000;

std::string bytesOf(const QByteArray &data) { return std::string(data.constData(), static_cast<size_t>(data.size())); }

// Why no picture was made, in the picture's language.
std::string reason(const KeyboardPicture &picture, int id, const QStringList &inserts = {})
{
    return pictureText(picture.strings(), id, inserts).toLocal8Bit().toStdString();
}

bool pdf(const KeyboardPicture &picture, QPageSize::PageSizeId page, QBuffer &out)
{
    QPdfWriter writer(&out);
    // A keyboard is wider than high: landscape fills the page with larger caps.
    writer.setPageLayout(QPageLayout(QPageSize(page), QPageLayout::Landscape,
                                     QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres, kPageMarginMillimetres,
                                               kPageMarginMillimetres),
                                     QPageLayout::Millimeter));
    writer.setTitle(picture.name());
    writer.setCreator(QStringLiteral("Morva"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    picture.paintPages(painter, writer);
    return painter.end();
}

bool svg(const KeyboardPicture &picture, QBuffer &out)
{
    const QSize size = picture.canvasSize();
    QSvgGenerator generator;
    generator.setOutputDevice(&out);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(kPictureDpi);
    generator.setTitle(picture.name());
    generator.setDescription(picture.description());
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    picture.paintCanvas(painter);
    if (!painter.end())
        return false;
    // The generator names Qt's family alone ("Sans Serif"), which is no
    // family outside Qt: a viewer elsewhere would fall back to its default,
    // often a serif face. Each font names the generic family after it.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QString text = QString::fromUtf8(out.data());
    text.replace(family, QStringLiteral("font-family=\"\\1, sans-serif\""));
    out.buffer() = text.toUtf8();
    return true;
}
} // namespace

std::optional<PictureFormat> pictureFormatOf(const std::string &path)
{
    const QString suffix = QFileInfo(QString::fromLocal8Bit(path)).suffix().toLower();
    if (suffix == "pdf")
        return PictureFormat::Pdf;
    if (suffix == "svg")
        return PictureFormat::Svg;
    if (suffix == "png")
        return PictureFormat::Png;
    return std::nullopt;
}

bool pictureFile(const KeyboardPicture &picture, PictureFormat format, const PictureFileOptions &options,
                 std::string &bytes, std::string &why)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    switch (format) {
    case PictureFormat::Pdf:
        if (!pdf(picture, options.page, out)) {
            why = reason(picture, sid::PictureNotDrawn, {"PDF"});
            return false;
        }
        break;
    case PictureFormat::Svg:
        if (!svg(picture, out)) {
            why = reason(picture, sid::PictureNotDrawn, {"SVG"});
            return false;
        }
        break;
    case PictureFormat::Png: {
        // The picture at its size in picture units, on as many pixels as
        // the resolution gives each: sharp at any of them.
        const qreal ratio = qreal(options.dpi) / kPictureDpi;
        const QSize size = picture.canvasSize();
        const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
        if (qint64(pixels.width()) * pixels.height() > kLargestPngPixels) {
            why = reason(picture, sid::PicturePngTooLarge,
                         {QString::number(pixels.width()), QString::number(pixels.height())});
            return false;
        }
        QImage image(pixels, QImage::Format_RGB32);
        if (image.isNull()) {
            why = reason(picture, sid::PicturePngNoMemory);
            return false;
        }
        image.fill(Qt::white);
        // A ratio of 2 draws as the editor does at a scale factor of 2; a
        // painter does not scale down for a ratio below 1, so a smaller
        // picture is scaled by the painter itself.
        if (ratio >= 1)
            image.setDevicePixelRatio(ratio);
        const int perMetre = static_cast<int>(std::lround(options.dpi / 0.0254));
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
        {
            QPainter painter(&image);
            if (ratio < 1)
                painter.scale(ratio, ratio);
            picture.paintCanvas(painter);
        }
        if (!image.save(&out, "PNG")) {
            why = reason(picture, sid::PictureNotDrawn, {"PNG"});
            return false;
        }
        break;
    }
    }
    bytes = bytesOf(out.data());
    return true;
}

} // namespace morva
