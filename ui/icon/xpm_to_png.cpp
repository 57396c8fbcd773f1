// xpm_to_png: renders the XPM icon source as a square PNG of a given size,
// for the desktop's icon theme.
//
// Usage: xpm_to_png input.xpm size output.png [--maskable]
//
// The icon is pixel art, so it is enlarged by whole multiples with
// nearest-neighbour sampling and stays crisp. A size that is no whole
// multiple of the source is reached by enlarging to the next multiple above
// it and smoothing down from there, which keeps every source pixel's share
// rather than dropping or doubling rows.
//
// --maskable makes an icon that a platform may cut to any shape (a web app
// manifest's "maskable" icon): the picture, at the largest whole multiple
// that fits the safe zone (the circle of 40 % of the size around the centre),
// on an opaque white square.

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <iostream>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: xpm_to_png input.xpm size output.png [--maskable]\n";
    return 2;
}

QImage Render(const QImage& source, int size) {
    const int side = source.width();
    const int factor = (size + side - 1) / side;  // smallest whole multiple >= size
    QImage image = source.scaled(side * factor, side * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.width() != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage Maskable(const QImage& source, int size) {
    // The largest square inside the safe circle: its side is 0.8 * size / sqrt(2).
    const int factor = std::max(1, static_cast<int>(size * 0.8 / 1.41421356 / source.width()));
    const QImage picture = source.scaled(source.width() * factor, source.height() * factor,
                                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const bool maskable = argc == 5 && std::string(argv[4]) == "--maskable";
    if (argc != 4 && !maskable) return Usage();
    const std::string sizeText = argv[2];
    if (sizeText.empty() || sizeText.find_first_not_of("0123456789") != std::string::npos ||
        sizeText.size() > 4)
        return Usage();
    const int size = std::stoi(sizeText);
    if (size < 1) return Usage();

    const QImage source(QString::fromLocal8Bit(argv[1]), "XPM");
    if (source.isNull() || source.width() != source.height()) {
        std::cerr << "xpm_to_png: " << argv[1] << ": not a square XPM picture\n";
        return 1;
    }
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    const QImage image = maskable ? Maskable(argb, size) : Render(argb, size);
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::cerr << "xpm_to_png: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
