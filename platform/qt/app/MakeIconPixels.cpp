// Writes the program's icons as C++ pixel arrays: MakeIconPixels OUTPUT.cpp ICON.png...
// A build tool, run by CMake; each PNG is one square size of the icon.

#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    // At least one picture must follow the output name, so two arguments besides the program's own
    // name are the minimum.
    if (argc < 3) {
        std::fprintf(stderr, "usage: MakeIconPixels OUTPUT.cpp ICON.png...\n");
        return 2;
    }
    std::vector<QImage> icons;
    for (int i = 2; i < argc; ++i) {
        QImage image(QString::fromLocal8Bit(argv[i]));
        // A file that cannot be loaded gives a null image and ends here too. All pictures are
        // checked before the output is opened, so a bad one leaves an earlier output as it was.
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "MakeIconPixels: %s is not a square picture\n", argv[i]);
            return 1;
        }
        icons.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    std::ofstream out(argv[1]);
    out << "// Made by MakeIconPixels from the program's PNG icons when it is built.\n"
           "#include \"platform/qt/app/ProgramIconPixels.h\"\n\n"
           "namespace mk::qt {\nnamespace {\n\n";
    // The longest piece is a line break, ten characters of hex and a comma: 12 characters and the
    // terminator, within the 16.
    char word[16];
    for (const QImage& icon : icons) {
        out << "const std::uint32_t kIcon" << icon.width() << "[] = {";
        for (int y = 0; y < icon.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(icon.constScanLine(y));
            for (int x = 0; x < icon.width(); ++x) {
                std::snprintf(word, sizeof word, "%s0x%08x,", x % 8 == 0 ? "\n" : " ",
                              static_cast<unsigned>(row[x]));
                out << word;
            }
        }
        out << "};\n";
    }
    out << "\nconst IconPixels kAll[] = {";
    for (const QImage& icon : icons) {
        // Arrays are named by width, so each size may be given once; the order here is that of the
        // arguments.
        out << "{" << icon.width() << ", kIcon" << icon.width() << "}, ";
    }
    out << "};\n\n}  // namespace\n\nconst std::span<const IconPixels> kProgramIcons{kAll};\n\n"
           "}  // namespace mk::qt\n";
    // A failed open stays recorded in the stream, so this one test reports it.
    return out.good() ? 0 : 1;
}
