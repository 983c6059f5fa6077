/*
 * Loads an executable image into one private buffer, walks its resource tree once and answers
 * later lookups from hash indexes. Both loaders fill buf_ and size_ and then call Parse, which
 * reads the headers, maps the resource directory's address to a file offset through the sorted
 * section table, and collects types, names and languages into types_. The indexes are built last,
 * because they hold positions in and pointers into that finished tree. The query methods change
 * nothing, and Find returns a view into buf_ rather than a copy.
 */
#include "platform/sys/PeResources.h"

#include "platform/sys/ByteReader.h"
#include <QFile>

#include <cstring>

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace sys {

namespace {

// In an entry's name field this bit marks a string name, in its target field a subdirectory; the
// other 31 bits are then an offset from the start of the resource directory.
constexpr uint32_t kHighBit = 0x80000000u;

// The header fields needed to turn an address into a file offset, kept as the file claims them;
// MapRva does the range checks.
struct Section {
    uint32_t va = 0, vsize = 0, rawSize = 0, rawPtr = 0;
};

// The file offset of an RVA when it lies in the raw data of a section, with the number of raw bytes
// from there to the end of that section; nullopt otherwise. The sections are sorted by address, so
// that a lookup is a binary search however many sections a file claims (sound images never overlap
// theirs; of overlapping ones the last that starts at or below the address is taken).
std::optional<std::pair<size_t, size_t>> MapRva(const std::vector<Section> &sections, size_t fileSize,
                                                uint32_t rva) {
    // Finds the first section that starts above rva, so the one before it is the candidate. With
    // va 0x1000, rawPtr 0x400 and rawSize 0x8000, rva 0x1010 gives offset 0x410 with 0x7FF0 bytes
    // left, if the file reaches that far.
    auto it = std::upper_bound(sections.begin(), sections.end(), rva,
                               [](uint32_t v, const Section &s) { return v < s.va; });
    if (it == sections.begin())
        return std::nullopt;
    const Section &s = *std::prev(it);
    const uint64_t extent = std::max(s.vsize, s.rawSize);
    if (uint64_t(rva) >= uint64_t(s.va) + extent)
        return std::nullopt;
    const uint64_t delta = uint64_t(rva) - s.va;
    // Where vsize exceeds rawSize, the tail of the section exists in memory but has no bytes in
    // the file.
    if (delta >= s.rawSize)
        return std::nullopt;
    // Summed in 64 bits, since two 32-bit values from the file could wrap around and pass the size
    // check.
    const uint64_t off = uint64_t(s.rawPtr) + delta;
    if (off >= fileSize)
        return std::nullopt;
    const uint64_t end = std::min<uint64_t>(uint64_t(s.rawPtr) + s.rawSize, fileSize);
    return std::make_pair(size_t(off), size_t(end - off));
}

QString Upper(const QString &s) {
    return s.toUpper();
}

} // namespace

std::unique_ptr<PeModule> PeModule::LoadAsDataFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 size = f.size();
    if (size <= 0 || size > (qint64(1) << 31))
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<PeModule> m(new PeModule());
    m->buf_.reset(new uint8_t[size_t(size)]);
    qint64 got = 0;
    // A read may deliver less than was asked for; one that ends before the size taken above
    // refuses the file.
    while (got < size) {
        const qint64 n = f.read(reinterpret_cast<char *>(m->buf_.get()) + got, size - got);
        if (n <= 0)
            return nullptr;
        got += n;
    }
    // Must be set before Parse, which sees the buffer through bytes().
    m->size_ = size_t(size);
    if (!m->Parse())
        return nullptr;
    return m;
}

std::unique_ptr<PeModule> PeModule::FromBytes(std::vector<uint8_t> bytes) {
    std::unique_ptr<PeModule> m(new PeModule());
    m->buf_.reset(new uint8_t[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty())
        std::memcpy(m->buf_.get(), bytes.data(), bytes.size());
    m->size_ = bytes.size();
    if (!m->Parse())
        return nullptr;
    return m;
}

// The prefix keeps the number 101 ("#101") apart from the string "101" ("$101"). Upper-casing
// here, both when indexing and when looking up, is what makes names match in any letter case.
std::string PeModule::IdKey(const ResId &r) {
    if (!r.isString)
        return "#" + std::to_string(r.id);
    return "$" + Upper(r.name).toStdString();
}

// Type 14, name "appicon" and language 1033 become "#14", "$APPICON" and "1033", joined by the
// separator byte.
std::string PeModule::Key(const ResId &type, const ResId &name, uint16_t lang) {
    return IdKey(type) + '\x01' + IdKey(name) + '\x01' + std::to_string(lang);
}

// Returns false when the headers or the section table are unusable; problems inside the resource
// tree just shorten the listing.
bool PeModule::Parse() {
    io::ByteReader r(bytes());
    if (r.u16le() != 0x5A4D) // "MZ"
        return false;
    if (!r.seek(0x3C))
        return false;
    const uint32_t peOff = r.u32le();
    if (r.failed() || !r.seek(peOff) || r.u32le() != 0x00004550) // "PE\0\0"
        return false;
    r.skip(2); // machine
    const uint16_t nSections = r.u16le();
    r.skip(12);
    const uint16_t optSize = r.u16le();
    r.skip(2);
    if (r.failed())
        return false;
    const size_t optStart = r.pos();
    const uint16_t magic = r.u16le();
    if (r.failed())
        return false;
    // Offsets within the optional header of the directory count and of the directory table. PE32+
    // has wider fields before them, which moves both by 16.
    size_t countAt = 0, dirsAt = 0;
    if (magic == 0x10B) {
        countAt = 92;
        dirsAt = 96;
    } else if (magic == 0x20B) {
        is64_ = true;
        countAt = 108;
        dirsAt = 112;
    } else {
        return false;
    }
    // The section table follows the optional header, whatever its directories say.
    std::vector<Section> sections;
    io::ByteReader st(bytes());
    if (!st.seek(optStart + size_t(optSize)))
        return false;
    for (uint16_t i = 0; i < nSections; ++i) {
        st.skip(8);
        Section s;
        s.vsize = st.u32le();
        s.va = st.u32le();
        s.rawSize = st.u32le();
        s.rawPtr = st.u32le();
        st.skip(16);
        if (st.failed())
            return false;
        sections.push_back(s);
    }
    // Stable, so sections with equal addresses keep their file order and MapRva picks the last of
    // them.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section &a, const Section &b) { return a.va < b.va; });
    uint32_t resRva = 0;
    // The optional header's own size must cover each field read here. Resources are directory
    // number 2, so for PE32 its 8 bytes start at 96 + 16 = 112 and optSize must be at least 120.
    if (countAt + 4 <= optSize) {
        io::ByteReader o(bytes());
        o.seek(optStart + countAt);
        const uint32_t nDirs = o.u32le();
        if (o.ok() && nDirs > 2 && dirsAt + 3 * 8 <= optSize) {
            o.seek(optStart + dirsAt + 2 * 8);
            resRva = o.u32le();
            if (o.failed())
                resRva = 0;
        }
    }
    if (resRva == 0)
        return true; // an image without resources
    const auto base = MapRva(sections, size_, resRva);
    if (!base)
        return true; // its resource directory lies outside the file: nothing to list
    const size_t resBase = base->first;
    const size_t resLen = base->second;
    io::ByteReader res(bytes().subspan(resBase, resLen));

    // Budgets that a sound directory never exceeds: its entries and name strings occupy distinct
    // bytes of the section, so overlapping or repeated structures of a hostile file end the walk.
    size_t entryBudget = resLen / 8 + 1;
    size_t textBudget = resLen + 2;
    // Strings by offset: a name shared by several entries is decoded and charged to textBudget
    // once.
    std::unordered_map<uint32_t, QString> nameCache;
    std::unordered_set<uint32_t> visited;

    struct Entry {
        ResId id;
        uint32_t target;
    };
    auto readName = [&](uint32_t off, QString &out) -> bool {
        if (auto it = nameCache.find(off); it != nameCache.end()) {
            out = it->second;
            return true;
        }
        io::ByteReader n(res.data());
        if (!n.seek(off))
            return false;
        // The length counts UTF-16 units, not bytes, and is checked against the budget before
        // anything is allocated.
        const uint16_t len = n.u16le();
        if (n.failed() || size_t(len) * 2 > textBudget)
            return false;
        auto chars = n.bytes(size_t(len) * 2);
        if (n.failed())
            return false;
        textBudget -= size_t(len) * 2;
        std::u16string u(len, u'\0');
        for (size_t i = 0; i < len; ++i)
            u[i] = char16_t(chars[2 * i] | (chars[2 * i + 1] << 8));
        out = QString::fromStdU16String(u);
        nameCache.emplace(off, out);
        return true;
    };
    // The entries of the directory at an offset of the section, those that are there; empty for a
    // directory reached before.
    auto readDir = [&](uint32_t off) -> std::vector<Entry> {
        std::vector<Entry> out;
        if (!visited.insert(off).second)
            return out;
        io::ByteReader d(res.data());
        if (!d.seek(off) || !d.skip(12))
            return out;
        // Named and numbered entries follow each other in one array, so the sum of the two counts
        // covers both.
        const uint32_t count = uint32_t(d.u16le()) + d.u16le();
        if (d.failed())
            return out;
        for (uint32_t i = 0; i < count; ++i) {
            // The budget is shared by the whole walk, not renewed for each directory.
            if (entryBudget == 0)
                break;
            --entryBudget;
            const uint32_t nameField = d.u32le();
            const uint32_t target = d.u32le();
            if (d.failed())
                break;
            Entry e{ResId::Id(uint16_t(nameField & 0xFFFF)), target};
            if (nameField & kHighBit) {
                QString s;
                // An unreadable name drops this entry alone; the ones after it are still read.
                if (!readName(nameField & ~kHighBit, s))
                    continue;
                e.id = ResId::Name(s);
            }
            out.push_back(std::move(e));
        }
        return out;
    };

    // Three fixed levels: type, name, language. The root at offset 0 is marked visited first, so
    // entries pointing back to it yield types without names.
    for (const Entry &te : readDir(0)) {
        if (!(te.target & kHighBit))
            continue;
        TypeNode t;
        t.type = te.id;
        for (const Entry &ne : readDir(te.target & ~kHighBit)) {
            if (!(ne.target & kHighBit))
                continue;
            NameNode n;
            n.name = ne.id;
            for (const Entry &le : readDir(ne.target & ~kHighBit)) {
                // A language must be a number and must lead to data, not to a further directory.
                if ((le.target & kHighBit) || le.id.isString)
                    continue;
                Leaf leaf;
                leaf.lang = le.id.id;
                io::ByteReader de(res.data());
                de.seek(le.target);
                const uint32_t dataRva = de.u32le();
                const uint32_t size = de.u32le();
                if (de.failed())
                    continue;
                // The data address is relative to the image, not to the resource directory, so it
                // is mapped anew. The size check keeps the span that Find returns inside the
                // buffer.
                if (auto at = MapRva(sections, size_, dataRva); at && size <= at->second) {
                    leaf.valid = true;
                    leaf.offset = at->first;
                    leaf.size = size;
                }
                n.langs.push_back(leaf);
            }
            t.names.push_back(std::move(n));
        }
        types_.push_back(std::move(t));
    }

    // The indexes of the lookups (the first of equal keys wins, as a directory search would find it).
    nameIndex_.resize(types_.size());
    for (size_t ti = 0; ti < types_.size(); ++ti) {
        const TypeNode &t = types_[ti];
        typeIndex_.emplace(IdKey(t.type), ti);
        for (size_t ni = 0; ni < t.names.size(); ++ni) {
            nameIndex_[ti].emplace(IdKey(t.names[ni].name), ni);
            for (const Leaf &l : t.names[ni].langs) {
                // Counts repeated keys and leaves without readable data too, so it can exceed the
                // number of resources Find can return.
                ++leafCount_;
                // Stores a pointer into the langs vector, which must not change from here on.
                leafIndex_.emplace(Key(t.type, t.names[ni].name, l.lang), &l);
            }
        }
    }
    return true;
}

const PeModule::TypeNode *PeModule::FindType(const ResId &type) const {
    auto it = typeIndex_.find(IdKey(type));
    return it == typeIndex_.end() ? nullptr : &types_[it->second];
}

const PeModule::NameNode *PeModule::FindName(const TypeNode &t, const ResId &name) const {
    // Recovers the type's position from its address, so t must be an element of types_ and not a
    // copy.
    const size_t ti = size_t(&t - types_.data());
    auto it = nameIndex_[ti].find(IdKey(name));
    return it == nameIndex_[ti].end() ? nullptr : &t.names[it->second];
}

std::vector<ResId> PeModule::Types() const {
    std::vector<ResId> out;
    out.reserve(types_.size());
    for (const TypeNode &t : types_)
        out.push_back(t.type);
    return out;
}

// An unknown type gives an empty list; if a type is stored twice, the names come from the first.
std::vector<ResId> PeModule::Names(const ResId &type) const {
    std::vector<ResId> out;
    const TypeNode *t = FindType(type);
    if (!t)
        return out;
    for (const NameNode &n : t->names)
        out.push_back(n.name);
    return out;
}

std::vector<uint16_t> PeModule::Languages(const ResId &type, const ResId &name) const {
    std::vector<uint16_t> out;
    const TypeNode *t = FindType(type);
    if (!t)
        return out;
    const NameNode *n = FindName(*t, name);
    if (!n)
        return out;
    for (const Leaf &l : n->langs)
        out.push_back(l.lang);
    return out;
}

std::optional<std::span<const uint8_t>> PeModule::Find(const ResId &type, const ResId &name,
                                                       uint16_t lang) const {
    // The language must match exactly; there is no fallback to another one.
    auto it = leafIndex_.find(Key(type, name, lang));
    if (it == leafIndex_.end() || !it->second->valid)
        return std::nullopt;
    // The view points into buf_ and is valid no longer than the module.
    return bytes().subspan(it->second->offset, it->second->size);
}

} // namespace sys
