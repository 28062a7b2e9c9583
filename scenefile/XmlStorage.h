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

    // Room for count attributes in one array, valid as long as the storage.
    XmlAttribute* attributes(std::size_t count) { return attributes_.allocate(count); }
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

    Arena<XmlAttribute> attributes_;
    Arena<XmlElement> elements_;
    std::deque<std::string> texts_;
};
