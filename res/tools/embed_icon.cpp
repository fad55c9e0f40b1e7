// SPDX-License-Identifier: GPL-3.0-or-later
// embed_icon OUT.h NAME=PNG...: writes a header with each PNG as raw ARGB32
// pixels (0xAARRGGBB, row by row) in an array kNAME, so the program shows its
// icon without running an image decoder at start-up.
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: embed_icon OUT.h NAME=PNG...\n");
        return 2;
    }
    std::string header = "// Generated at build time by embed_icon from the icon PNGs.\n"
                         "#pragma once\n\n#include <cstdint>\n";
    for (int i = 2; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals) {
            std::fprintf(stderr, "embed_icon: expected NAME=PNG, got %s\n", argv[i]);
            return 2;
        }
        const std::string name(argv[i], static_cast<std::size_t>(equals - argv[i]));
        const QImage image =
            QImage(QString::fromLocal8Bit(equals + 1)).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "embed_icon: cannot read %s\n", equals + 1);
            return 1;
        }
        header +=
            "\ninline constexpr int k" + name + "Size = " + std::to_string(image.width()) + ";\n";
        header += "inline constexpr std::uint32_t k" + name + "[] = {";
        int column = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%08x,", static_cast<unsigned>(row[x]));
                header += (column++ % 8 == 0) ? "\n    " : " ";
                header += hex;
            }
        }
        header += "\n};\n";
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << header;
    return out.good() ? 0 : 1;
}
