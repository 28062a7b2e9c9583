#pragma once

#include "XmlElement.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// Everything a parsed tree points into: the document's bytes (names, values
// and single text pieces are views into them), the attribute and child
// arrays, and the texts joined from several pieces. Arrays come from blocks
// that are never moved, so views stay valid while the storage lives, and a
// large file costs a few dozen allocations instead of one per attribute.
class XmlStorage {
public:
    // The document's text, line ends already reduced to line feeds.
    std::string bytes;

    // The attributes of one start tag go straight to their array as they are
    // read: beginAttributes, addAttribute for each, then endAttributes gives
    // the array, valid as long as the storage.
    void beginAttributes() { tagStart_ = used_; }
    void addAttribute(const XmlAttribute& attribute)
    {
        if (used_ == blockSize_)
            growAttributes();
        block_[used_++] = attribute;
    }
    XmlAttributes endAttributes() const
    {
        return used_ == tagStart_ ? XmlAttributes() : XmlAttributes(block_ + tagStart_, used_ - tagStart_);
    }
    // Room for count elements in one array, valid as long as the storage.
    XmlElement* elements(std::size_t count) { return elements_.allocate(count); }
    // Keeps a joined text and returns a view of it.
    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

private:
    // Hands out arrays from blocks that double in size up to a limit, so that
    // small documents stay small and large ones waste little.
    template <typename T>
    class Arena {
    public:
        T* allocate(std::size_t count)
        {
            if (count > left_) {
                std::size_t size = std::max(count, nextBlock_);
                nextBlock_ = std::min(nextBlock_ * 2, maxBlock);
                blocks_.push_back(std::make_unique<T[]>(size));
                free_ = blocks_.back().get();
                left_ = size;
            }
            T* result = free_;
            free_ += count;
            left_ -= count;
            return result;
        }

    private:
        static constexpr std::size_t maxBlock = 16384;
        std::vector<std::unique_ptr<T[]>> blocks_;
        T* free_ = nullptr;
        std::size_t left_ = 0;
        std::size_t nextBlock_ = 64;
    };

    // A new attribute block, the current tag's attributes moved to its start.
    void growAttributes()
    {
        std::size_t tagCount = used_ - tagStart_;
        std::size_t size = std::max(nextAttributeBlock_, 2 * tagCount);
        nextAttributeBlock_ = std::min(nextAttributeBlock_ * 2, maxAttributeBlock);
        auto block = std::make_unique<XmlAttribute[]>(size);
        std::copy(block_ + tagStart_, block_ + used_, block.get());
        attributeBlocks_.push_back(std::move(block));
        block_ = attributeBlocks_.back().get();
        blockSize_ = size;
        tagStart_ = 0;
        used_ = tagCount;
    }

    static constexpr std::size_t maxAttributeBlock = 16384;
    std::vector<std::unique_ptr<XmlAttribute[]>> attributeBlocks_;
    XmlAttribute* block_ = nullptr;
    std::size_t blockSize_ = 0;
    std::size_t used_ = 0;
    std::size_t tagStart_ = 0;
    std::size_t nextAttributeBlock_ = 64;
    Arena<XmlElement> elements_;
    std::deque<std::string> texts_;
};
