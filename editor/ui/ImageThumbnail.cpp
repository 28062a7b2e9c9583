/*
 * Decodes the file into a temporary DevIL image, converts it to RGBA bytes and lets Qt scale them.
 * The library works on whichever image is bound, so the calls in between rely on that binding, and
 * failures too run on to the deletion.
 */
#include "ImageThumbnail.h"

#include "DataPaths.h"
#include "ImageFile.h"
#include "ImageLibrary.h"

#include <IL/il.h>

QImage ImageThumbnail(const std::string& path, int side, std::string& reason)
{
    initImageDecoding();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    QImage picture;
    ImageFile image;
    if (!image.read(resolveDataPath(path), 0) || !image.decode()) {
        reason = image.error;
    } else if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) || !ilGetData()) {
        reason = "cannot be converted";
    } else {
        const int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
        // Wraps the library's pixels for the scaling, which copies them.
        const QImage whole(ilGetData(), w, h, w * 4, QImage::Format_RGBA8888);
        picture = whole.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A lower-left origin means the bottom row comes first, while a QImage starts at the top.
        if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT)
            picture = picture.mirrored();
    }
    ilDeleteImages(1, &name);
    return picture;
}
