#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One undoable edit: how to take it back and how to make it again. Both run
// against the document's current state, which is exactly the state the step
// left (undo) or found (redo).
struct UndoStep {
    // What the menu names: "Move Wall", "Texture", "Game Settings".
    std::string text;
    std::function<void()> undo;
    std::function<void()> redo;
    // Steps with the same non-empty key that follow each other while merging
    // is open (a drag, a run of spin clicks) become one step.
    std::string mergeKey;
    // Anything the step keeps alive (a deleted node waiting for undo);
    // released with the step.
    std::shared_ptr<void> keep;
};

// The edit history: steps done, steps undone (redoable), and the step at
// which the level was last saved.
class UndoStack {
public:
    // Adds a step that has already been done; drops every redoable step. A
    // step whose key matches the top step's while merging is open takes the
    // top step's place, keeping the older undo.
    void Push(UndoStep step);
    // Whether the next Push with the same key may merge; any step without a
    // key, Undo, Redo and SetClean close it.
    void EndMerging() { mergeOpen_ = false; }

    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < int(steps_.size()); }
    std::string UndoText() const { return CanUndo() ? steps_[index_ - 1].text : std::string(); }
    std::string RedoText() const { return CanRedo() ? steps_[index_].text : std::string(); }
    void Undo();
    void Redo();
    // Every step pushed from BeginGroup to EndGroup becomes one step named
    // text (none when nothing was pushed); groups do not nest.
    void BeginGroup(std::string text);
    void EndGroup();

    // Undoes the top step while merging into it is still open and forgets it,
    // as if it had never been pushed; returns whether it did.
    bool CancelOpen();

    // The level as it is now is the saved one.
    void SetClean();
    // Whether the level is as last saved (false once that state is gone).
    bool IsClean() const { return cleanIndex_ == index_; }
    // Forgets every step; the level as it is now is the clean state.
    void Clear();

    // The GL scope in which dropped steps release what they keep (a deleted
    // cube map owns GL textures).
    std::function<void(const std::function<void()>&)> releaseScope;

private:
    void DropFrom(std::size_t first);

    std::vector<UndoStep> steps_;
    // The steps of the open group, and its name.
    bool grouping_ = false;
    std::string groupText_;
    std::vector<UndoStep> group_;
    int index_ = 0;
    int cleanIndex_ = 0;
    bool mergeOpen_ = false;
};
