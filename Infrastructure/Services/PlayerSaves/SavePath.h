#pragma once
#include <string>
#include <vector>

namespace Infrastructure::Services::PlayerSaves {

// The path of a member in the save tree while it is being walked, e.g. Inventory.Slots[0].
// Segments are pushed and popped cheaply; the text is only built when an error needs it.
class SavePath {
public:
    void Push(const char* member) { segments_.push_back({member, -1}); }
    void PushIndex(std::size_t index) { segments_.push_back({nullptr, static_cast<long long>(index)}); }
    void Pop() { segments_.pop_back(); }

    std::string ToString() const;

private:
    struct Segment {
        const char* Member;
        long long Index;
    };
    std::vector<Segment> segments_;
};

// Pushes a segment for the scope's lifetime.
class SavePathScope {
public:
    SavePathScope(SavePath& path, const char* member) : path_(path) { path_.Push(member); }
    SavePathScope(SavePath& path, std::size_t index) : path_(path) { path_.PushIndex(index); }
    ~SavePathScope() { path_.Pop(); }
    SavePathScope(const SavePathScope&) = delete;
    SavePathScope& operator=(const SavePathScope&) = delete;

private:
    SavePath& path_;
};

} // namespace Infrastructure::Services::PlayerSaves
