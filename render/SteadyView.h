#pragma once

// Whether the view a picture would be kept for has stood still long enough to
// be worth it. Keeping a picture costs about as much as drawing it again, so a
// view that changes every frame (a turning camera, a trackball drag) is drawn
// whole, and a picture is kept only once the view has been the same for a few
// frames in a row. View is any value type with ==.
template <typename View>
class SteadyView {
public:
    // Frames in a row with one view before it counts as steady.
    static constexpr int framesToSteady = 3;

    // Records the view of this frame; true when it is the view of the last
    // framesToSteady frames, this one included.
    bool steady(const View& view)
    {
        if (seen_ > 0 && view == last_) {
            if (seen_ < framesToSteady)
                ++seen_;
        } else {
            last_ = view;
            seen_ = 1;
        }
        return seen_ >= framesToSteady;
    }
    // Forgets the views seen: the next one starts a new count.
    void forget() { seen_ = 0; }

private:
    View last_{};
    int seen_ = 0;
};
