/*
 * Keeps the edits in one list that index_ splits: steps before it are done, those from it on can
 * be redone. cleanIndex_ counts on the same scale and is -1 once the saved state can't be reached.
 * An open group collects its steps aside until EndGroup pushes them as one.
 */
#include "UndoStack.h"

void UndoStack::DropFrom(std::size_t first)
{
    if (first >= steps_.size())
        return;
    // Captures first by reference, and callers go on with the shortened list at once, so
    // releaseScope has to run it before returning.
    auto drop = [&] { steps_.erase(steps_.begin() + std::ptrdiff_t(first), steps_.end()); };
    if (releaseScope)
        releaseScope(drop);
    else
        drop();
}

void UndoStack::BeginGroup(std::string text)
{
    EndGroup();
    grouping_ = true;
    groupText_ = std::move(text);
}

void UndoStack::EndGroup()
{
    if (!grouping_)
        return;
    // Cleared before Push below, which would otherwise put the step back into group_.
    grouping_ = false;
    if (group_.empty())
        return;
    auto steps = std::make_shared<std::vector<UndoStep>>(std::move(group_));
    group_.clear();
    UndoStep step;
    step.text = groupText_;
    // Backwards, as each undo expects the state its own step left.
    step.undo = [steps] {
        for (auto it = steps->rbegin(); it != steps->rend(); ++it)
            it->undo();
    };
    step.redo = [steps] {
        for (UndoStep& s : *steps)
            s.redo();
    };
    step.keep = steps;
    Push(std::move(step));
}

void UndoStack::Push(UndoStep step)
{
    if (grouping_) {
        // Done already: what comes after the group's place is gone.
        DropFrom(std::size_t(index_));
        if (cleanIndex_ > index_)
            cleanIndex_ = -1;
        mergeOpen_ = false;
        group_.push_back(std::move(step));
        return;
    }
    DropFrom(std::size_t(index_));
    // Saved after 5 steps, undone to 3, then a new edit: the saved state is gone.
    if (cleanIndex_ > index_)
        cleanIndex_ = -1;
    bool merges = mergeOpen_ && !step.mergeKey.empty() && index_ > 0 && steps_[index_ - 1].mergeKey == step.mergeKey;
    // Merging into the saved step would change the level while IsClean still held.
    if (merges && cleanIndex_ != index_) {
        UndoStep& top = steps_[index_ - 1];
        top.redo = std::move(step.redo);
        if (step.keep)
            top.keep = std::move(step.keep);
    } else {
        steps_.push_back(std::move(step));
        ++index_;
    }
    mergeOpen_ = !steps_[index_ - 1].mergeKey.empty();
}

void UndoStack::Undo()
{
    mergeOpen_ = false;
    if (!CanUndo())
        return;
    --index_;
    steps_[index_].undo();
}

void UndoStack::Redo()
{
    mergeOpen_ = false;
    if (!CanRedo())
        return;
    steps_[index_].redo();
    ++index_;
}

bool UndoStack::CancelOpen()
{
    if (!mergeOpen_ || index_ == 0 || index_ != int(steps_.size()))
        return false;
    mergeOpen_ = false;
    --index_;
    steps_[std::size_t(index_)].undo();
    DropFrom(std::size_t(index_));
    if (cleanIndex_ > index_)
        cleanIndex_ = -1;
    return true;
}

void UndoStack::SetClean()
{
    cleanIndex_ = index_;
    mergeOpen_ = false;
}

void UndoStack::Clear()
{
    DropFrom(0);
    index_ = 0;
    cleanIndex_ = 0;
    mergeOpen_ = false;
}
