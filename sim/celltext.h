// One cell's text, held inline: a table of them is one block, and setting a
// cell never allocates.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tussle {

class CellText {
public:
    // No header or result text is longer; longer texts are cut here.
    static constexpr std::size_t capacity = 15;

    std::string_view view() const { return {text_.data(), length_}; }
    void assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), capacity);
        std::copy_n(text.data(), n, text_.data());
        length_ = static_cast<std::uint8_t>(n);
    }

    // From a buffer of at least capacity characters: a copy of fixed size,
    // cheaper than one of the text's own length.
    template <std::size_t size>
    void assign(const char (&buffer)[size], std::size_t length) {
        static_assert(size >= capacity);
        std::copy_n(buffer, capacity, text_.data());
        length_ = static_cast<std::uint8_t>(std::min(length, capacity));
    }
    // A text of up to eight characters held in one word, first character in
    // the lowest byte.
    void assign(std::uint64_t chars, std::size_t length) {
        std::memcpy(text_.data(), &chars, sizeof chars);
        length_ = static_cast<std::uint8_t>(std::min(length, sizeof chars));
    }

private:
    std::array<char, capacity> text_{};
    std::uint8_t length_ = 0;
};

}  // namespace tussle
