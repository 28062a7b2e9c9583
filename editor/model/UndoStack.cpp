#include "UndoStack.h"

void UndoStack::DropFrom(std::size_t first)
{
    if (first >= steps_.size())
        return;
    auto drop = [&] { steps_.erase(steps_.begin() + std::ptrdiff_t(first), steps_.end()); };
    if (releaseScope)
        releaseScope(drop);
    else
        drop();
}

void UndoStack::Push(UndoStep step)
{
    DropFrom(std::size_t(index_));
    if (cleanIndex_ > index_)
        cleanIndex_ = -1;
    bool merges = mergeOpen_ && !step.mergeKey.empty() && index_ > 0 && steps_[index_ - 1].mergeKey == step.mergeKey;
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
