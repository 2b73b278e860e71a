/*
 * Writes named faults into an in-memory DataSetImage so that views and tools can be run against
 * damaged data. Each function finds a logical file's placement (its container, block position,
 * record length, last record and directory entry) and rewrites bytes in that container: index
 * nodes and record pointers, record links, record fields, whole records, or the files themselves.
 * Changes to a placement's fields reach its directory entry through RewriteEntry. The
 * kNamedDamages table binds a name and a description to each damage; FindNamedDamage looks one up
 * and ApplyNamedDamages runs a list in order. Damages applied in sequence see one another's
 * changes, so one that removes bytes can leave a later one nothing to write to.
 */
#include "sampledata/damage.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/control_file.h"
#include "sampledata/formats.h"
#include "sampledata/sales_data.h"
#include "sampledata/service_data.h"
#include "sampledata/units_data.h"

namespace dv::sample::damage {
namespace {

// Returns the placement by reference, so callers can change its fields, such as last_record,
// before rewriting its entry.
LogicalPlacement& IndexOf(DataSetImage& image, std::string_view index) {
    LogicalPlacement& p = image.Logical(index);
    if (p.file_type != 'I') throw std::invalid_argument(std::string(index) + " is no index");
    return p;
}

// Writes a big-endian field at a byte offset of the container, within the image.
void PutAt(DataSetImage& image, const LogicalPlacement& p, int64_t offset, int width,
           int64_t value) {
    // The offset is 0-based within the container; the check makes the whole field fit before
    // anything is written.
    std::string& container = image.File(p.container);
    if (offset < 0 || static_cast<size_t>(offset + width) > container.size())
        throw std::out_of_range("damage outside the container of " + p.name);
    // PutBE takes a 1-based position, hence the + 1: offset 0 with width 2 writes bytes 1–2.
    PutBE(container, static_cast<int32_t>(offset + 1), width, value);
}

int64_t NodeAt(const LogicalPlacement& p, int32_t node) {
    // Nodes are whole blocks counted from the placement's first block: node 3 of a placement at
    // block 10 starts at 13 × kBlock.
    return (static_cast<int64_t>(p.position) + node) * kBlock;
}

// Rewrites the directory entry of a placement after a change of its fields; a placement whose
// entry was removed (RemoveDirectoryEntry) has none to rewrite.
void RewriteEntry(DataSetImage& image, const LogicalPlacement& p) {
    // A negative entry marks a placement whose directory entry RemoveDirectoryEntry erased; it has
    // no slot to write into.
    if (p.entry < 0) return;
    // Rebuilds the fixed-size slot from the placement's current fields, so a changed record_length
    // or last_record reaches the directory file.
    image.File(p.directory_file)
        .replace(static_cast<size_t>(p.entry) * kDirectoryEntrySize, kDirectoryEntrySize,
                 DirectoryEntry(p.Entry()));
}

}  // namespace

void Truncate(DataSetImage& image, const std::string& path, int64_t size) {
    std::string& bytes = image.File(path);
    if (size < 0) throw std::invalid_argument("negative size");
    // Only shrinks: a size at or past the current length leaves the file unchanged.
    if (static_cast<size_t>(size) < bytes.size()) bytes.resize(static_cast<size_t>(size));
}

void TruncateLogical(DataSetImage& image, std::string_view name, int64_t keep) {
    const LogicalPlacement& p = image.Logical(name);
    // Keeps `keep` bytes counted from the placement's own first byte, not from the start of the
    // container.
    Truncate(image, p.container, static_cast<int64_t>(p.position) * kBlock + keep);
}

void LoopLeafChain(DataSetImage& image, std::string_view index, int32_t from, int32_t to) {
    LogicalPlacement& p = IndexOf(image, index);
    const auto& leaves = p.index.leaves;
    const int32_t n = static_cast<int32_t>(leaves.size());
    // A negative `from` means the last leaf.
    if (from < 0) from = n - 1;
    if (from >= n || to < 0 || to >= n) throw std::out_of_range("no such leaf");
    // Writes leaf `to`'s node number into the two bytes at offset 2 of leaf `from`. This is the
    // field LoopLeavesOfOneKey fills to point each of its two leaves at the other.
    PutAt(image, p, NodeAt(p, leaves[static_cast<size_t>(from)]) + 2, 2,
          leaves[static_cast<size_t>(to)]);
}

void LoopLeavesOfOneKey(DataSetImage& image, std::string_view index, int32_t last_record) {
    LogicalPlacement& p = IndexOf(image, index);
    const auto& leaves = p.index.leaves;
    // Needs two leaves to link to each other.
    if (leaves.size() < 2) throw std::out_of_range(p.name + " has one leaf");
    std::string& container = image.File(p.container);
    const int64_t first = NodeAt(p, leaves[0]);
    // Copies leaf 0's first entry, the bytes from node byte 4, before the loop writes anything.
    const std::string entry =
        container.substr(static_cast<size_t>(first + 4), static_cast<size_t>(p.index.entry_size));
    // Each of the first two leaves gets a count of 1, a link to the other and the same entry. A
    // walk then alternates between them on one key.
    for (size_t k = 0; k < 2; ++k) {
        const int64_t at = NodeAt(p, leaves[k]);
        PutAt(image, p, at, 2, 1);
        PutAt(image, p, at + 2, 2, leaves[1 - k]);
        container.replace(static_cast<size_t>(at + 4), entry.size(), entry);
    }
    // The new last record is written to the directory entry together with the other fields.
    p.last_record = last_record;
    RewriteEntry(image, p);
}

void SetEntryCount(DataSetImage& image, std::string_view index, int32_t node, int32_t count) {
    LogicalPlacement& p = IndexOf(image, index);
    // Node 0 is taken to mean the first leaf.
    if (node == 0) node = p.index.leaves.front();
    // A negative count means one more than the entry area holds. For example, were the area 100
    // bytes with entries of 8, the count would be 12 + 1 = 13.
    if (count < 0) count = kNodeEntryBytes / p.index.entry_size + 1;
    PutAt(image, p, NodeAt(p, node), 2, count);
}

void SetRoot(DataSetImage& image, std::string_view index, int32_t node) {
    LogicalPlacement& p = IndexOf(image, index);
    // A negative node means last_record + 1, a node above LastRecord.
    if (node < 0) node = p.last_record + 1;
    // The root number is the two bytes at offset 8 of node 0.
    PutAt(image, p, NodeAt(p, 0) + 8, 2, node);
}

void SetChild(DataSetImage& image, std::string_view index, int32_t entry, int32_t child) {
    LogicalPlacement& p = IndexOf(image, index);
    // Only an index with an inner root has child pointers to rewrite.
    if (p.index.depth < 2) throw std::invalid_argument(p.name + " has no inner node");
    if (child < 0) child = p.last_record + 1;
    // `entry` counts from 1 within the root node; the 4-byte child follows that entry's key.
    const int64_t at = NodeAt(p, p.index.root) + kNodeHeaderSize +
                       static_cast<int64_t>(entry - 1) * p.index.entry_size + p.index.key_length;
    PutAt(image, p, at, 4, child);
}

void SetRecordPointer(DataSetImage& image, std::string_view index, int32_t ordinal,
                      int32_t record) {
    LogicalPlacement& p = IndexOf(image, index);
    // `ordinal` counts keys from 0 across the leaves in order. With leaf counts {3, 4}, ordinal 5
    // skips 3 and lands at entry 2 of the second leaf.
    int32_t remaining = ordinal;
    for (size_t i = 0; i < p.index.leaves.size(); ++i) {
        const int32_t count = p.index.leaf_counts[i];
        if (remaining < count) {
            const int64_t at = NodeAt(p, p.index.leaves[i]) + kNodeHeaderSize +
                               static_cast<int64_t>(remaining) * p.index.entry_size +
                               p.index.key_length;
            PutAt(image, p, at, 4, record);
            return;
        }
        remaining -= count;
    }
    // An ordinal at or past the total count throws out_of_range, which ApplyNamedDamages reports
    // as nothing to damage.
    throw std::out_of_range(p.name + " has no key " + std::to_string(ordinal));
}

void SwapLeafEntries(DataSetImage& image, std::string_view index, std::string_view key) {
    LogicalPlacement& p = IndexOf(image, index);
    const auto size = static_cast<size_t>(p.index.entry_size);
    const auto key_length = static_cast<size_t>(p.index.key_length);
    std::string& container = image.File(p.container);
    for (size_t l = 0; l < p.index.leaves.size(); ++l) {
        const auto first = static_cast<size_t>(NodeAt(p, p.index.leaves[l]) + kNodeHeaderSize);
        const auto count = static_cast<size_t>(p.index.leaf_counts[l]);
        for (size_t k = 0; k < count; ++k) {
            // Compares each entry's first key_length bytes with the key, and the first match wins.
            if (container.compare(first + k * size, key_length, key) != 0) continue;
            const bool last_leaf = l + 1 == p.index.leaves.size();
            // In the last leaf the final counted entry is excluded, so the match is never swapped
            // with the end marker.
            const size_t after = last_leaf ? count - 1 : count;  // the entries before the marker
            // Swaps the match with its successor, or with its predecessor when it is the last
            // entry that can move. For example, count 5 in the last leaf gives after 4, and a
            // match at k 3 gives a 2, swapping entries 2 and 3.
            const size_t a = k + 1 < after ? k : k - 1;
            // A match at k 0 with no successor is alone in its leaf. The throw comes before the
            // wrapped a is used.
            if (k == 0 && a != k) throw std::out_of_range("a leaf of one key in " + p.name);
            // The lower entry is copied first because the next replace overwrites it.
            const std::string lower = container.substr(first + a * size, size);
            container.replace(first + a * size, size, container, first + (a + 1) * size, size);
            container.replace(first + (a + 1) * size, size, lower);
            return;
        }
    }
    throw std::out_of_range(p.name + " holds no such key");
}

void RecordPointerPastLastRecord(DataSetImage& image, std::string_view index,
                                 std::string_view record_file, int32_t ordinal) {
    // Points the key at one past the record file's last record.
    SetRecordPointer(image, index, ordinal, image.Logical(record_file).last_record + 1);
}

void RemoveDirectoryEntry(DataSetImage& image, std::string_view name) {
    // Copied by value, so p.entry keeps the erased slot's number while the loop below lowers the
    // others.
    const LogicalPlacement p = image.Logical(name);
    image.File(p.directory_file)
        .erase(static_cast<size_t>(p.entry) * kDirectoryEntrySize, kDirectoryEntrySize);
    for (LogicalPlacement& other : image.logical)
        if (other.directory_file == p.directory_file && other.entry > p.entry) --other.entry;
    // -1 makes RewriteEntry skip this placement from now on.
    image.Logical(name).entry = -1;
}

void RemoveDirectoryFile(DataSetImage& image, std::string_view name) {
    image.files.erase(image.Logical(name).directory_file);
}

void RemoveContainer(DataSetImage& image, std::string_view name) {
    image.files.erase(image.Logical(name).container);
}

void ShortenRecords(DataSetImage& image, std::string_view name, int32_t length) {
    LogicalPlacement& p = image.Logical(name);
    if (p.file_type != 'L') throw std::invalid_argument(p.name + " is no record file");
    // The new length must be at least 1 and shorter than the current one.
    if (length < 1 || length >= p.record_length)
        throw std::invalid_argument("a shorter record length must be 1 to record length - 1");
    std::string& container = image.File(p.container);
    const size_t base = static_cast<size_t>(p.position) * kBlock;
    const size_t old_length = static_cast<size_t>(p.record_length);
    const size_t new_length = static_cast<size_t>(length);
    // Records are numbered from 0, so last_record 2 means three records.
    const size_t records = static_cast<size_t>(p.last_record) + 1;
    // Moving records down to their new places, in order, never overwrites one not yet moved;
    // record zero keeps its header.
    for (size_t n = 1; n < records; ++n)
        container.replace(base + n * new_length, new_length,
                          container.substr(base + n * old_length, new_length));
    const size_t old_end = base + records * old_length;
    // Clears the bytes between the packed records and the old end. For example, going from length
    // 100 to 62 with three records moves record 1 from 100 to 62 and record 2 from 200 to 124,
    // then zeroes bytes 186 to 299 after base.
    for (size_t at = base + records * new_length; at < old_end; ++at) container[at] = '\0';
    p.record_length = length;
    // The directory entry gets the new record length.
    RewriteEntry(image, p);
}

namespace {

// The link of record n of a record file, and the first record whose link is not 0.
struct ChainLink {
    // Points at the placement the link was found in.
    const LogicalPlacement* file = nullptr;
    // The record holding the link.
    int32_t record = 0;
    // The record that link names.
    int32_t link = 0;
};

int64_t LinkOffset(const DataSetImage& image, const LogicalPlacement& p, int32_t record,
                   int32_t link_at) {
    // link_at counts from 1 within the record: a record at 1000 with link_at 5 has its link at
    // offset 1004.
    return image.RecordOffset(p.name, record) + link_at - 1;
}

ChainLink FirstLink(DataSetImage& image, std::string_view name, int32_t link_at, int width) {
    const LogicalPlacement& p = image.Logical(name);
    if (p.file_type != 'L') throw std::invalid_argument(p.name + " is no record file");
    const std::string& container = image.File(p.container);
    // Record 0 is never searched.
    for (int32_t n = 1; n <= p.last_record; ++n) {
        const int64_t at = LinkOffset(image, p, n, link_at);
        const int32_t link =
            static_cast<int32_t>(GetBE(container, static_cast<int32_t>(at + 1), width));
        // Skips links of 0, links past the last record and self-links.
        if (link >= 1 && link <= p.last_record && link != n) return {&p, n, link};
    }
    // Throws invalid_argument, not out_of_range, so ApplyNamedDamages passes this error on
    // unchanged.
    throw std::invalid_argument("no chain in " + p.name);
}

}  // namespace

int32_t LoopRecordChain(DataSetImage& image, std::string_view name, int32_t link_at, int width,
                        int32_t first) {
    // With no start given, the first linked record n → m is found and m's link set back to n,
    // making a two-record loop; m is returned.
    if (first <= 0) {
        const ChainLink c = FirstLink(image, name, link_at, width);
        PutAt(image, *c.file, LinkOffset(image, *c.file, c.link, link_at), width, c.record);
        return c.link;
    }
    const LogicalPlacement& p = image.Logical(name);
    const std::string& container = image.File(p.container);
    int32_t last = first;
    // Otherwise the chain is followed from `first` until a link of 0 or past the end, at most
    // last_record steps. The last record reached is then pointed back at `first`: a chain 3 → 7 →
    // 9 → 0 becomes 3 → 7 → 9 → 3, and 9 is returned.
    for (int32_t steps = 0; steps < p.last_record; ++steps) {
        const int64_t at = LinkOffset(image, p, last, link_at);
        const int32_t next =
            static_cast<int32_t>(GetBE(container, static_cast<int32_t>(at + 1), width));
        if (next < 1 || next > p.last_record) break;
        last = next;
    }
    PutAt(image, p, LinkOffset(image, p, last, link_at), width, first);
    return last;
}

int32_t ChainPastLastRecord(DataSetImage& image, std::string_view name, int32_t link_at, int width,
                            int32_t first) {
    // With no start given, the first record with a valid link is used.
    if (first <= 0) first = FirstLink(image, name, link_at, width).record;
    const LogicalPlacement& p = image.Logical(name);
    // Returns the record whose link now points past the end.
    PutAt(image, p, LinkOffset(image, p, first, link_at), width, p.last_record + 1);
    return first;
}

void ZeroRecord(DataSetImage& image, std::string_view name, int32_t record) {
    const LogicalPlacement& p = image.Logical(name);
    if (p.file_type != 'L') throw std::invalid_argument(p.name + " is no record file");
    std::string& container = image.File(p.container);
    const int64_t at = image.RecordOffset(name, record);
    // Record 0 and any record not wholly inside the container are refused.
    if (record < 1 || at < 0 || static_cast<size_t>(at + p.record_length) > container.size())
        throw std::out_of_range("record " + std::to_string(record) + " outside " + p.name);
    // Every byte of the record becomes NUL, so its number fields read as 0.
    container.replace(static_cast<size_t>(at), static_cast<size_t>(p.record_length),
                      static_cast<size_t>(p.record_length), '\0');
}

void SetRecordField(DataSetImage& image, std::string_view name, int32_t record, int32_t at,
                    int width, int64_t value) {
    const LogicalPlacement& p = image.Logical(name);
    // `at` counts from 1 within the record; PutAt refuses a field that runs past the container.
    PutAt(image, p, image.RecordOffset(name, record) + at - 1, width, value);
}

namespace {

// The field of `width` bytes at `at` (1-based) of record n of a record file.
int64_t RecordField(const DataSetImage& image, std::string_view name, int32_t record, int32_t at,
                    int width) {
    const LogicalPlacement& p = image.Logical(name);
    // Same 1-based `at` as SetRecordField; this is the reading counterpart.
    const int64_t offset = image.RecordOffset(name, record) + at - 1;
    const std::string& container = image.File(p.container);
    if (offset < 0 || static_cast<size_t>(offset + width) > container.size())
        throw std::out_of_range("record " + std::to_string(record) + " outside " + p.name);
    return GetBE(container, static_cast<int32_t>(offset + 1), width);
}

// The whole of a file of the link share (not a logical file): removed.
void RemoveShareFile(DataSetImage& image, std::string_view name) {
    // The file sits directly under the link share, not in the data folder.
    if (image.files.erase(image.LinkShare() + "/" + std::string(name)) == 0)
        throw std::invalid_argument("no " + std::string(name) + " in the data set");
}

// The data folder renamed on the server: its files moved to `name`, the catalog settings and
// the links still naming the old folder.
void RenameDataFolder(DataSetImage& image, const std::string& name) {
    // Every path under the old folder prefix is moved to the same relative path under `name`, and
    // other paths are kept as they are.
    const std::string from = image.LinkShare() + "/" + image.directory + "/";
    std::map<std::string, std::string> files;
    for (auto& [path, bytes] : image.files) {
        const bool inside = path.compare(0, from.size(), from) == 0;
        // A new map is built because a std::map key cannot be changed in place.
        files.emplace(
            inside ? image.LinkShare() + "/" + name + "/" + path.substr(from.size()) : path,
            std::move(bytes));
    }
    image.files = std::move(files);
    image.directory = name;
}

// One line per damage: its name, what it does, and how.
const NamedDamage kNamedDamages[] = {
    // Start-up.
    {"ttymap-missing", "the terminal map ttymap is missing: start-up fails with -10",
     [](DataSetImage& image) { RemoveShareFile(image, "ttymap"); }},
    // Files and folders gone from the server: each error names what is missing.
    {"file0-missing", "the control file FILE0 is missing: its readers fail with 91 naming it",
     [](DataSetImage& image) { image.files.erase(image.DataPath(file0::kName)); }},
    {"datadb-missing", "the container DATADB is missing: every view fails with 91 naming it",
     [](DataSetImage& image) { RemoveContainer(image, "LINEL"); }},
    {"data-folder-missing", "the data folder is renamed: 91 and -10 naming the folder",
     [](DataSetImage& image) { RenameDataFolder(image, image.directory + "-OLD"); }},
    // Product lines, parts, vendors and orders.
    {"linel-cut", "the container is cut after LINEL's fifth record, and the files behind it",
     [](DataSetImage& image) {
         // Keeps six record lengths from LINEL's start: record 0 and records 1–5.
         TruncateLogical(image, "LINEL", int64_t{image.Logical("LINEL").record_length} * 6);
     }},
    {"linei-root", "LINEI's root lies above its LastRecord: the index range message",
     [](DataSetImage& image) { SetRoot(image, "LINEI"); }},
    {"linei-count", "LINEI's first leaf counts more entries than a node holds",
     [](DataSetImage& image) { SetEntryCount(image, "LINEI"); }},
    {"linei-pointer", "LINEI's fourth key points past the end of LINEL",
     [](DataSetImage& image) { RecordPointerPastLastRecord(image, "LINEI", "LINEL", 3); }},
    {"parti-missing", "PARTI is missing: order details show \"Part Not Found\"",
     [](DataSetImage& image) { RemoveDirectoryEntry(image, "PARTI"); }},
    {"partl-short", "PARTL's records end at byte 62, before the part's cost",
     [](DataSetImage& image) { ShortenRecords(image, "PARTL", 62); }},
    {"vndri-missing", "VNDRI is missing: the returns and purchase orders fail",
     [](DataSetImage& image) { RemoveDirectoryEntry(image, "VNDRI"); }},
    {"putbi-missing", "PUTBI is missing: Open Purchase Orders fails",
     [](DataSetImage& image) { RemoveDirectoryEntry(image, "PUTBI"); }},
    // Damage that used to read as plausible figures (each now a numbered error).
    {"linei-record-zero", "LINEI's fourth key points to record 0: error 1012",
     [](DataSetImage& image) { SetRecordPointer(image, "LINEI", 3, 0); }},
    {"rttbi-no-end", "RTTBI's last leaf lost its end marker: error 1013",
     [](DataSetImage& image) {
         LogicalPlacement& p = IndexOf(image, "RTTBI");
         // The last leaf's count drops by one, so it no longer covers the final entry that marks
         // the end.
         SetEntryCount(image, "RTTBI", p.index.leaves.back(), p.index.leaf_counts.back() - 1);
     }},
    {"datadb-cut", "LINEL's container is cut inside LINEL: 1061 for the files behind it",
     [](DataSetImage& image) {
         const LogicalPlacement& p = image.Logical("LINEL");
         // The cut falls halfway into record last_record / 2. For example, record length 80 and
         // last record 9 keep 80 × 4 + 40 = 360 bytes.
         TruncateLogical(image, "LINEL",
                         int64_t{p.record_length} * (p.last_record / 2) + p.record_length / 2);
     }},
    {"vndrl-length-0", "VNDRL's directory entry has record length 0: error 1061",
     [](DataSetImage& image) {
         LogicalPlacement& p = image.Logical("VNDRL");
         // Changed on the placement and in the directory entry alike.
         p.record_length = 0;
         RewriteEntry(image, p);
     }},
    {"darr-short", "DARR.KRLI ends after line 20, before its total: A/R fails with 1071",
     [](DataSetImage& image) {
         std::string& text = image.File(image.DataPath("DARR.KRLI"));
         size_t at = 0;
         // Each search starts after the newline found before; after 20 finds, `at` is the 20th
         // newline.
         for (int line = 0; line < 20 && at != std::string::npos; ++line)
             at = text.find('\n', at == 0 ? 0 : at + 1);
         // The text is kept through that newline. With fewer than 20 lines, `at` is npos and the
         // file is left unchanged.
         if (at != std::string::npos) text.resize(at + 1);
     }},
    {"saved-names-ticket", "the first saved invoice slot names the first pick ticket: error 1030",
     &sales_damage::SavedSlotNamesTicket},
    // A record of another number than its key or chain names (a zeroed one holds 0).
    {"linel-deleted", "LINEL's fourth record is all zeros, line 0 under its key: error 1063",
     [](DataSetImage& image) { ZeroRecord(image, "LINEL", 4); }},
    {"linel-other-line", "LINEL's fourth record holds the fifth's line under its key: error 1063",
     [](DataSetImage& image) {
         // The 2-byte field at 3 of record 5 is copied into record 4.
         SetRecordField(image, "LINEL", 4, 3, 2, RecordField(image, "LINEL", 5, 3, 2));
     }},
    {"fplnl-deleted", "the first open floored unit's FPLNL record is all zeros: error 1063",
     &units_damage::DeletedFloorPlanRecord},
    {"unitl-other-line",
     "the first unit in stock holds another line than its LUNITI key: error 1063",
     &units_damage::OtherLineUnit},
    {"lunitl-deleted", "a unit in stock's first ledger entry is all zeros, of no unit: error 1063",
     &units_damage::DeletedLedgerEntry},
    {"lunitl-other-unit", "a unit in stock's ledger chain runs on into another unit's: error 1063",
     &units_damage::OtherUnitLedgerEntry},
    {"chrtl-other-account",
     "CHRTL's first record holds the second's account under its key: error 1063",
     [](DataSetImage& image) {
         // The 4-byte field at 5 of record 2 is copied into record 1.
         SetRecordField(image, "CHRTL", 1, 5, 4, RecordField(image, "CHRTL", 2, 5, 4));
     }},
    {"gldtl-deleted", "a G/L detail entry inside an account's run is all zeros: error 1063",
     [](DataSetImage& image) {
         // Reads the 4-byte field at 5 of GLDTL record n.
         const auto account = [&](int32_t n) { return RecordField(image, "GLDTL", n, 5, 4); };
         // The bound keeps n + 1 within the file; the first record whose neighbours share its
         // account is zeroed.
         for (int32_t n = 2; n < image.Logical("GLDTL").last_record; ++n) {
             if (account(n - 1) == account(n) && account(n + 1) == account(n)) {
                 ZeroRecord(image, "GLDTL", n);
                 return;
             }
         }
         // out_of_range, so ApplyNamedDamages reports it as nothing to damage.
         throw std::out_of_range("no run of three entries in GLDTL");
     }},
    // A vendor record's one field is its name: what lies before it is no damage.
    {"vndrl-number", "every VNDRL record's status 0, its number at 3 plus 1: no error, names shown",
     [](DataSetImage& image) {
         const LogicalPlacement& p = image.Logical("VNDRL");
         for (int32_t n = 1; n <= p.last_record; ++n) {
             // Fetched in each pass, as a reference to the current container.
             const std::string& c = image.File(p.container);
             // The 1-based position of byte 3 in record n: its 0-based offset plus 2, plus 1.
             const auto at = static_cast<int32_t>(image.RecordOffset("VNDRL", n) + 3);
             // Adds 1 to the 3-byte field at 3, then zeroes the 2-byte field at 1.
             SetRecordField(image, "VNDRL", n, 3, 3, int64_t{GetBE(c, at, 3)} + 1);
             SetRecordField(image, "VNDRL", n, 1, 2, 0);
         }
     }},
    {"return-header-zeroed", "the first return's header (record 1 of R10001) is zeroed: error 1064",
     [](DataSetImage& image) {
         std::string& file = image.File(image.DataPath("R10001"));
         // The 38 bytes from offset 38 become NULs.
         file.replace(38, 38, std::string(38, '\0'));
     }},
    {"ticki-names-other", "TICKI's first key names the second pick ticket's head: error 1063",
     &sales_damage::TicketNamesOther},
    {"custi-keys-swapped",
     "CUSTI's key of the first ticket's customer swapped with the next: error 1010",
     [](DataSetImage& image) {
         // The first pick ticket's head is INVOL 3; its account at 3, a 3-byte D field.
         const auto at = static_cast<int32_t>(image.RecordOffset("INVOL", 3) + 3);
         // The 3-byte account, widened below into CUSTI's 4-byte big-endian key form.
         const uint32_t account = GetBE(image.File(image.Logical("INVOL").container), at, 3);
         std::string key(4, '\0');
         PutBE(key, 1, 4, account);
         // The key with its record is swapped with a neighbour in the same leaf, so the two keys
         // no longer sit in key order.
         SwapLeafEntries(image, "CUSTI", key);
     }},
    // Customers and counter documents (sales_data.h: the first pick ticket is INVOL 1-3).
    {"invol-loop", "the first pick ticket's page 2 links back to its head: error 1030",
     &sales_damage::LoopPageChain},
    {"invol-page-deleted", "the first pick ticket's page 2 reads as deleted: error 1062",
     [](DataSetImage& image) { ZeroRecord(image, "INVOL", 2); }},
    {"invol-page-0", "the first pick ticket's page 2 has page number 0",
     [](DataSetImage& image) { sales_damage::PageByte(image, 0); }},
    {"invol-page-201", "the first pick ticket's page 2 has page number 201: error 1030",
     [](DataSetImage& image) { sales_damage::PageByte(image, 201); }},
    {"invol-missing-page", "the first pick ticket's head links past page 2 to page 1",
     &sales_damage::MissingMiddlePage},
    {"invol-slot-count", "the first pick ticket's page 1 counts 255 line slots",
     &sales_damage::SlotCountPastRecord},
    {"invol-date-0", "the first pick ticket's date is 0: Open Sales Orders fails with 13",
     &sales_damage::ZeroDate},
    {"ticki-past-end", "TICKI's first ticket points past the end of INVOL: error 81",
     &sales_damage::TicketHeadPastLastRecord},
    {"saved-past-end", "the first saved invoice of FILE0's directory lies past INVOL's end",
     &sales_damage::SavedHeadPastLastRecord},
    {"darr-missing", "the receivables summary DARR.KRLI is missing: A/R hides its grids, no error",
     &sales_damage::RemoveReceivables},
    {"darr-malformed", "DARR.KRLI's fifth line has no amount: A/R fails with 9",
     &sales_damage::MalformedReceivables},
    // Shop jobs and warranty claims.
    {"file0-job-slot", "job 107's open-job slot names a record past INVOL: Open Shop Work fails",
     [](DataSetImage& image) { JobSlotPastLastRecord(image, 107); }},
    {"job-page-deleted", "the page job 107's open-job slot names reads as deleted: error 1062",
     [](DataSetImage& image) { DeletedJobPage(image, 107); }},
    {"warrl-page-deleted",
     "the first claim's head page is all zeros, page 0: its row reads \"Error in warranty detail\"",
     [](DataSetImage& image) { DeletedClaimPage(image, 1); }},
    {"warrl-no-pages",
     "the first claim points at no page: its row reads \"Error in warranty detail\"",
     [](DataSetImage& image) { ClaimWithoutPages(image, 1); }},
    {"warrl-loop", "the second claim's head page links to itself: a failure row, never a hang",
     [](DataSetImage& image) { LoopClaimPages(image, 2); }},
};

}  // namespace

std::span<const NamedDamage> NamedDamages() {
    // The whole table, in its written order.
    return kNamedDamages;
}

const NamedDamage* FindNamedDamage(std::string_view name) {
    // Linear search by exact name; the first match is returned and an unknown name gives nullptr.
    for (const NamedDamage& d : kNamedDamages)
        if (d.name == name) return &d;
    return nullptr;
}

void ApplyNamedDamages(DataSetImage& image, std::span<const NamedDamage* const> damages) {
    // Applied in the order given; each damage sees the bytes left by the ones before it.
    for (const NamedDamage* damage : damages) {
        try {
            damage->apply(image);
        } catch (const std::out_of_range&) {
            throw std::runtime_error("--damage " + std::string(damage->name) +
                                     " finds nothing to damage: an earlier --damage removed the "
                                     "bytes it writes to (give that one last)");
        }
    }
}

}  // namespace dv::sample::damage
