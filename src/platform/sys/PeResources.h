#pragma once
// The resources of a Windows executable or library (PE32 or PE32+), read as data and never run: the
// file is read whole (a private copy, so that a file changed meanwhile cannot hurt) when it is opened and
// kept for the life of the module. Types, names and languages come in the order the resource directory stores
// them (named entries before numbered ones, as the directory keeps them); a lookup of one (type, name,
// language) uses an index built at opening and never walks the directory. Every offset and count of the file
// goes through ByteReader: a directory reached twice (a loop) ends that branch of the walk, entries past the
// end of the resource section are dropped, and a data entry whose bytes lie outside the file is listed but
// cannot be found.
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace sys {

// A resource type or name: an integer id or a string (kept as text).
struct ResId {
    bool isString = false;
    uint16_t id = 0;
    QString name;

    static ResId Id(uint16_t v) { return ResId{false, v, {}}; }
    static ResId Name(const QString &s) { return ResId{true, 0, s}; }
    bool operator==(const ResId &o) const {
        return isString == o.isString && (isString ? name == o.name : id == o.id);
    }
};

class PeModule {
public:
    // LoadLibraryEx as a data file: nullptr for a file that cannot be read or is no PE image.
    static std::unique_ptr<PeModule> LoadAsDataFile(const QString &path);
    // The same over bytes in memory (the module keeps its own copy).
    static std::unique_ptr<PeModule> FromBytes(std::vector<uint8_t> bytes);

    bool Is64Bit() const { return is64_; }

    // EnumResourceTypes / EnumResourceNames / EnumResourceLanguages, in directory order.
    std::vector<ResId> Types() const;
    std::vector<ResId> Names(const ResId &type) const;
    std::vector<uint16_t> Languages(const ResId &type, const ResId &name) const;

    // FindResourceEx + LoadResource + SizeofResource: the bytes of one resource, nullopt when it is
    // missing or its data lies outside the file. String names match without regard to letter case.
    std::optional<std::span<const uint8_t>> Find(const ResId &type, const ResId &name, uint16_t lang) const;

    // Number of (type, name, language) leaves listed.
    size_t LeafCount() const { return leafCount_; }

private:
    PeModule() = default;
    bool Parse();
    struct Leaf {
        uint16_t lang = 0;
        bool valid = false;
        size_t offset = 0;
        size_t size = 0;
    };
    struct NameNode {
        ResId name;
        std::vector<Leaf> langs;
    };
    struct TypeNode {
        ResId type;
        std::vector<NameNode> names;
    };
    static std::string Key(const ResId &type, const ResId &name, uint16_t lang);
    static std::string IdKey(const ResId &r);
    const TypeNode *FindType(const ResId &type) const;
    const NameNode *FindName(const TypeNode &t, const ResId &name) const;

    std::unique_ptr<uint8_t[]> buf_; // the whole file, not zero-filled before it is read
    size_t size_ = 0;
    std::span<const uint8_t> bytes() const { return {buf_.get(), size_}; }
    bool is64_ = false;
    std::vector<TypeNode> types_;
    std::unordered_map<std::string, size_t> typeIndex_;
    std::vector<std::unordered_map<std::string, size_t>> nameIndex_;
    std::unordered_map<std::string, const Leaf *> leafIndex_;
    size_t leafCount_ = 0;
};

} // namespace sys
