/*
 * Scans a JSON text once, in the constructor, and notes for each value it reaches the line it
 * starts on, under its slash-joined path. value() calls itself for members and elements, while
 * skipSpace() and string() move the shared cursor at_ and raise line_ on the newlines they pass.
 * line() then only looks paths up.
 */
#include "game/story/JsonLines.h"

JsonLines::JsonLines(std::string_view text) : text_(text) {
    value("", 0);
}

int JsonLines::line(const std::string& path) const {
    auto it = lines_.find(path);
    return it == lines_.end() ? 0 : it->second;
}

void JsonLines::skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
        if (text_[at_] == '\n') ++line_;
        ++at_;
    }
}

bool JsonLines::string(std::string* out) {
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    ++at_;
    while (at_ < text_.size()) {
        char c = text_[at_++];
        if (c == '"') return true;
        // The character after a backslash is taken without a test, so an escaped quote does not
        // end the string.
        if (c == '\\' && at_ < text_.size()) {
            // Keys are compared as written; an escaped key is kept with its escape.
            if (out) *out += c;
            c = text_[at_++];
        }
        if (c == '\n') ++line_;
        if (out) *out += c;
    }
    return false;
}

bool JsonLines::value(const std::string& path, int depth) {
    skipSpace();
    // A false here ends the enclosing calls too; paths noted before it stay known.
    if (at_ >= text_.size() || depth > kMaxDepth) return false;
    // emplace keeps an existing entry, so a repeated key keeps its first line.
    lines_.emplace(path, line_);
    // The root adds no leading slash: "a" under it is "a", and the first element of that is "a/0".
    const std::string prefix = path.empty() ? "" : path + "/";
    const char c = text_[at_];
    if (c == '{') {
        ++at_;
        skipSpace();
        if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
        while (true) {
            skipSpace();
            std::string key;
            if (!string(&key)) return false;
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != ':') return false;
            ++at_;
            if (!value(prefix + key, depth + 1)) return false;
            skipSpace();
            if (at_ >= text_.size()) return false;
            if (text_[at_] == '}') return ++at_, true;
            if (text_[at_++] != ',') return false;
        }
    }
    if (c == '[') {
        ++at_;
        skipSpace();
        if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
        for (int i = 0;; ++i) {
            if (!value(prefix + std::to_string(i), depth + 1)) return false;
            skipSpace();
            if (at_ >= text_.size()) return false;
            if (text_[at_] == ']') return ++at_, true;
            if (text_[at_++] != ',') return false;
        }
    }
    if (c == '"') return string(nullptr);
    // A number or a literal: up to the next delimiter.
    while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']' &&
           text_[at_] != ' ' && text_[at_] != '\n' && text_[at_] != '\t' && text_[at_] != '\r')
        ++at_;
    return true;
}
