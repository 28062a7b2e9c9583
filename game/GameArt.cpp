/*
 * Loads the game's images, builds the font from its sheet and gives the snake its skins.
 * Extensions and the image library are set up before the first image is loaded.
 */
#include "GameArt.h"

#include "BitmapFont.h"
#include "GLExtensions.h"
#include "ImageLibrary.h"
#include "Snake.h"
#include "TextureLoader.h"

GameArt loadGameArt(BitmapFont& font)
{
    initGLExtensions();
    initImageLibrary();
    GameArt art;
    art.fontTexture = loadImageTexture("../data/Fonts/hudchars.tga", GL_LINEAR);
    font.build(art.fontTexture, 16);
    art.skinTexture = loadImageTexture("../data/snake_skin/skin_1.jpg", GL_LINEAR);
    art.headTexture = loadImageTexture("../data/snake_skin/snake_head.jpg", GL_LINEAR_MIPMAP_NEAREST);
    // Static members, shared by every Snake.
    Snake::skinTexture = art.skinTexture;
    Snake::headTexture = art.headTexture;
    return art;
}
