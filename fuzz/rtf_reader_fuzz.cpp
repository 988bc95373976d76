// Feeds arbitrary bytes to the RTF reader: it must never crash, hang, or read
// past the end of its input (the input buffer is not copied, so AddressSanitizer
// sees every over-read).
#include "platform/rtfreader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fonts and text formats want a GUI application; libFuzzer's own arguments
    // are kept away from Qt.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_reader_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    platform::setRtf(document, rtf);
    // Walk what was built, so a broken document shows here rather than later.
    const QString text = document.toRawText();
    if (text.size() > qsizetype(size) + 1)
        __builtin_trap(); // the reader never makes more characters than it was given bytes
    return 0;
}
