#pragma once

#include "KeptPicture.h"
#include "SteadyView.h"

#include <GL/gl.h>

#include <array>
#include <unordered_set>

class CSGGroup;
class CSGNode;

// How the game draws its level. The part of a level that draws the same
// pixels in every frame while the camera stays is drawn once, kept with its
// depth, and copied back in the frames after it, which then draw only what
// moves. On a software renderer the floor alone can cost more than the rest of
// the frame, and the camera moves only when the player turns it.
//
// The level's own order is kept within each part, and the still part is drawn
// first; the frame is the one the whole tree draws as long as nothing moving
// comes before a still node that it covers at exactly the same depth (where
// the first drawn wins). Whatever may blend over what follows it, or is of a
// kind the game does not know, ends the still part: everything after it moves.
class StillScene {
public:
    // The still nodes of root: the sky, the floors and the walls that no
    // animated transformation moves and that no light under one lights (a
    // moving light lights everything after it), before the first item, snake
    // or node of another kind. A sky after anything that moves ends the still
    // part itself, since its kept copy covers what was drawn before it. Empty
    // when no floor or wall would be still: a sky alone keeps its own copy.
    static std::unordered_set<const CSGNode*> stillNodes(const CSGGroup& root);

    // The sky that root draws first, when it is root's first child: render
    // draws it over whatever the buffers hold, without depth test (it lies
    // nearer than the far plane everywhere), and clears depth after it, so
    // that the copy of a kept sky waits for no clear. Null for none.
    static const CSGNode* skyDrawnFirst(const CSGGroup& root);

    // Whether root draws anything that changes with time while no game runs:
    // an animated transformation, or an item shown (its sign turns). The
    // snake and the sky do not. Walks the whole tree.
    static bool moves(const CSGGroup& root);

    // Draws root at time as root.Render(time) would after a clear of colour
    // and depth, under the current view; with a sky drawn first (see
    // skyDrawnFirst) the buffers need no clearing before. Its still nodes
    // come from the kept picture when the view (modelview, projection,
    // viewport and framebuffer) is the one it was kept for, else they are
    // drawn and, once the view has stood still for SteadyView's few frames,
    // kept anew; then the rest. Draws the whole tree as one when
    // turned off, when nothing is still, or when a picture cannot be kept
    // (KeptPicture::possible, or its copy fails). The still nodes are found at
    // the first call after forget. Needs the GL context.
    void render(CSGGroup& root, float time);
    // Forgets the nodes and the picture; the next render looks at its tree
    // anew. To be called whenever the tree is replaced or changed.
    void forget();
    // Whether render uses the still part; turned off, it draws the whole tree
    // and leaves the picture kept for when it is turned on again (for
    // comparing pictures and speed).
    bool enabled = true;

private:
    struct View {
        std::array<float, 16> modelview{};
        std::array<float, 16> projection{};
        std::array<GLint, 4> viewport{};
        GLint framebuffer = 0;
        bool operator==(const View&) const = default;
    };
    enum class Part { Whole, Still, Rest };
    void drawPart(CSGGroup& group, float time, Part part);

    std::unordered_set<const CSGNode*> still_;
    SteadyView<View> steady_;
    const CSGNode* firstSky_ = nullptr;
    bool looked_ = false;
    KeptPicture picture_;
    View view_;
    // The picture could not be kept for view_: the tree is drawn whole until the view changes.
    bool failed_ = false;
};
