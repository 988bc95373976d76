#include "app/resources.h"

#include "platform/files.h"

#include <QDir>

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

enum PictureIndex { kOn, kOff, kDim1, kCorvanePhoto, kPictureCount };
const char *const kPictureNames[kPictureCount] = {"on", "off", "dim1", "Corvane_Photo"};

// Held on the heap and never destroyed: a pixmap must not outlive the application object,
// and these live to the very end of the run.
QPixmap *cachedPictures()
{
    static QPixmap *pictures = new QPixmap[kPictureCount];
    return pictures;
}

QPixmap picture(PictureIndex index)
{
    QPixmap &cached = cachedPictures()[index];
    if (cached.isNull())
        cached.load(QDir(resources::resourcesFolder()).filePath(QLatin1String(kPictureNames[index]) + QLatin1String(".png")));
    return cached;
}

struct Text {
    const char *fileName;
    QByteArray permaText;
    bool loaded = false;
};

Text texts[] = {{"AboutText.rtf", {}, false}, {"ManualText.rtf", {}, false}};
enum TextIndex { kAbout, kManual };

QByteArray text(TextIndex index)
{
    Text &t = texts[index];
    if (!t.loaded) {
        // Marked first: whatever happens below, the file is tried once per run.
        t.loaded = true;
        const QDir folder(resources::resourcesFolder());
        QByteArray data;
        if (folder.exists() && platform::readWholeFile(folder.filePath(QLatin1String(t.fileName)), data))
            t.permaText = data;
        // A file that opened but could not be read whole counts as missing, rather than
        // showing a truncated text.
    }
    return t.permaText;
}

} // namespace

QPixmap on()
{
    return picture(kOn);
}

QPixmap off()
{
    return picture(kOff);
}

QPixmap dim1()
{
    return picture(kDim1);
}

QPixmap Corvane_Photo()
{
    return picture(kCorvanePhoto);
}

QByteArray AboutTextRTF()
{
    return text(kAbout);
}

QByteArray ManualTextRTF()
{
    return text(kManual);
}

namespace resources {

QString resourcesFolder()
{
    return folderOverride().isEmpty() ? platform::resourcesFolder() : folderOverride();
}

void setResourcesFolderForTesting(const QString &folder)
{
    folderOverride() = folder;
}

void resetForTesting()
{
    for (int i = 0; i < kPictureCount; ++i)
        cachedPictures()[i] = QPixmap();
    for (Text &t : texts) {
        t.permaText.clear();
        t.loaded = false;
    }
}

} // namespace resources
