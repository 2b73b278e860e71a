/*
 * Gives the floor-plan unit record and its extent record their byte layouts as ordered tables of
 * field steps, which TableRecord's Unpack and Pack run from first to last. In the unit table,
 * zero-width custom steps switch the packed-text alphabet before each packed field they govern, so
 * the table's order decides which alphabet each field is decoded and encoded under. The extent
 * table hands bytes 3-28 to a single custom step that reads the line word and picks one of two
 * overlapping field sets. Below the layouts, a part's cost is looked up through PARTI and PARTL.
 * One line's units are walked through FPLNI, and each open unit goes to a visitor with its cost.
 */
#include "units/floor_plan_record.h"

#include <array>

#include "engine/business_basic.h"
#include "engine/codec.h"
#include "engine/error.h"
#include "engine/index_cursor.h"
#include "engine/live_record.h"
#include "engine/numeric.h"
#include "engine/packed_text.h"

namespace dv {
namespace {

using namespace fields;
using F = clsFloorPlan;
using X = clsFloorPlanExtent;

// The alphabet switches between the fields, as steps of the table.
void PartAlphabet(F&, std::string_view) {
    // Both hooks of a step make the same switch, so decoding and encoding see the same alphabet
    // from byte 5 onward.
    SwitchAlphabet(0, kPartSet);
}
void PartAlphabetPack(const F&, std::string&) {
    SwitchAlphabet(0, kPartSet);
}
void NameAlphabet(F&, std::string_view) {
    SwitchAlphabet(0, kNameSet);
}
void NameAlphabetPack(const F&, std::string&) {
    SwitchAlphabet(0, kNameSet);
}

// Keep each alphabet step directly before the packed fields it governs. A packed field moved
// across the step at 17 would be decoded and encoded under the other alphabet.
const std::array kFloorPlanLayout = {
    Long<F>("Line", 3, 'C', &F::Line),
    Custom<F>("part-number alphabet", 5, 0, &PartAlphabet, &PartAlphabetPack),
    Packed<F>("Part_Number", 5, 12, &F::Part_Number),
    Custom<F>("names alphabet", 17, 0, &NameAlphabet, &NameAlphabetPack),
    Packed<F>("Serial_Number", 17, 12, &F::Serial_Number),
    Packed<F>("Reference_1", 29, 6, &F::Reference_1),
    Packed<F>("Reference_2", 35, 4, &F::Reference_2),
    DateField<F>("Date_Received", 39, 'J', &F::Date_Received),
    DateField<F>("Date_Sold", 41, 'J', &F::Date_Sold),
    DateField<F>("Date_Due", 43, 'J', &F::Date_Due),
    DateField<F>("Date_Paid", 45, 'J', &F::Date_Paid),
    Packed<F>("Payment_Reference", 47, 4, &F::Payment_Reference),
    Money<F>("Cost", 51, 'K', &F::Cost),
    Money<F>("Sold_For_Price", 54, 'K', &F::Sold_For_Price),
    Long<F>("Account", 57, 'D', &F::Account),
    Long<F>("Customer_Invoice", 60, 'L', &F::Customer_Invoice),
    DateField<F>("pas_Date_Due", 64, 'J', &F::pas_Date_Due),
    DateField<F>("pas_Date_Paid", 66, 'J', &F::pas_Date_Paid),
    Packed<F>("pas_Payment_Ref", 68, 4, &F::pas_Payment_Ref),
    Packed<F>("pas_Status", 72, 4, &F::pas_Status),
    Long<F>("pas_Serv_Chg_Perc", 76, 'C', &F::pas_Serv_Chg_Perc),
    Money<F>("pas_Amount_Paid", 78, 'K', &F::pas_Amount_Paid),
    Long<F>("ExtentChain", 94, 'D', &F::ExtentChain),
};

// The fields of each form of an extent, behind its line word at 3.
const std::array kPartLineForm = {
    Packed<X>("PartNumber", 5, 12, &X::PartNumber),
    Long<X>("Quantity", 17, 'J', &X::Quantity),
    Money<X>("Cost", 19, 'D', &X::Cost),
    Money<X>("Net", 22, 'D', &X::Net),
};
// This form overlaps the part-line form. Comment's 24 packed bytes at 5-28 cover PartNumber,
// Quantity, Cost and Net, so a record holds only one form's fields.
const std::array kTextForm = {
    Packed<X>("Comment", 5, 24, &X::Comment),
};

// Word 0, which a zeroed record holds, and any word above 998 fall outside this range, so they
// decode as text records.
bool IsPartLine(int32_t word) {
    return word >= X::kFirstPartLine && word <= X::kLastPartLine;
}

// The line word and the form it chooses.
void UnpackForm(X& r, std::string_view rec) {
    if (!BinaryFits('C', 3, rec.size())) return;
    const int32_t word = dv::Unpack("C", rec, 3);
    if (IsPartLine(word)) {
        r.Line = word;
        UnpackFields<X>(kPartLineForm, r, rec);
    } else {
        // The same two bytes are decoded as packed text instead, and Line switches to its string
        // alternative, so LineText and IsRemark then see a code.
        r.Line = UcmView(Mid(rec, 3, 2));
        UnpackFields<X>(kTextForm, r, rec);
    }
}

// The number Pack writes for Line, when it reads as one.
bool LineNumber(const X& r, int32_t& number) {
    // Any int32_t counts here, whether or not it lies in 1 to 998.
    if (const int32_t* n = std::get_if<int32_t>(&r.Line)) {
        number = *n;
        return true;
    }
    // A text such as "12" passes IsNumeric and selects the part-line form. When ParseLong raises,
    // the text is written as a code instead.
    const std::string& text = std::get<std::string>(r.Line);
    if (!IsNumeric(text)) return false;
    try {
        number = ParseLong(text, "Pack");
    } catch (const BasicError&) {
        return false;
    }
    return true;
}

void PackForm(const X& r, std::string& rec) {
    int32_t number = 0;
    if (LineNumber(r, number)) {
        try {
            dv::Pack("C", rec, number, 3);
        } catch (const BasicError&) {
            // The line word keeps its bytes; the form's fields are still written.
        }
        PackFields<X>(kPartLineForm, r, rec);
    } else {
        // Only the first three characters are kept, the most that the two packed bytes at 3-4
        // hold.
        PutBytes(rec, 3, PackedBytes(std::get<std::string>(r.Line).substr(0, 3), 2));
        PackFields<X>(kTextForm, r, rec);
    }
}

// Status at 1 and ExtentChain at 29 are shared by both forms. The custom step covers exactly the
// 26 bytes between them.
const std::array kExtentLayout = {
    Long<X>("Status", 1, 'C', &X::Status),
    Custom<X>("Line and its form", 3, 26, &UnpackForm, &PackForm),
    Long<X>("ExtentChain", 29, 'D', &X::ExtentChain),
};

}  // namespace

std::span<const Field<clsFloorPlan>> clsFloorPlan::Layout() {
    return kFloorPlanLayout;
}
std::span<const Field<clsFloorPlanExtent>> clsFloorPlanExtent::Layout() {
    return kExtentLayout;
}
std::string clsFloorPlanExtent::LineText() const {
    if (const int32_t* n = std::get_if<int32_t>(&Line)) return std::to_string(*n);
    return std::get<std::string>(Line);
}

bool clsFloorPlanExtent::IsRemark() const {
    const std::string* text = std::get_if<std::string>(&Line);
    return text != nullptr && *text == "REM";
}

namespace {

constexpr int32_t kPartCostAt = 61;

}  // namespace

int64_t GetPartCost(const std::string& key) {
    cBusinessBasic& engine = RequireEngine("GetPartCost");
    const int32_t record = FindRecord(engine, "PARTI", key);
    if (record == 0) return 0;
    int16_t flag = 0;
    return Unpack("D", engine.LreadFile("PARTL", record, flag), kPartCostAt);
}

namespace {

// This tests the raw bytes rather than the decoded Date_Sold: an open unit has a zero sold word at
// 41 and a zero invoice at 60.
bool FloorPlanUnitOpen(std::string_view record) {
    return Unpack("C", record, kFloorPlanSoldAt) == 0 &&
           Unpack("L", record, kFloorPlanInvoiceAt) == 0;
}

// A unit's own nonzero cost wins. Otherwise bytes 3-16 (the line and the packed model) are taken
// as the PARTI key, and a part not found gives 0.
int64_t FloorPlanUnitCost(int64_t own_cost, std::string_view record) {
    if (own_cost != 0) return own_cost;
    return GetPartCost(std::string(record.substr(kFloorPlanKeyAt - 1, kFloorPlanKeyLength)));
}

}  // namespace

void ForEachOpenFloorPlanUnit(cBusinessBasic& engine, int32_t line,
                              const std::function<void(const clsFloorPlan&, int64_t)>& visit) {
    // The line is packed as a C value into both bytes of the prefix, matching the first two bytes
    // of every FPLNI key. The walk therefore sees only that line's keys.
    std::string prefix(2, '\0');
    Pack("C", prefix, line, 1);
    int16_t flag = 0;
    IndexCursor(engine, "FPLNI").Walk(KeyRange::Prefix(prefix), [&](const IndexCursor& at) {
        // A copy: the cost's look-up in the parts file and the visitor read further records.
        const std::string data = engine.LreadFile("FPLNL", at.record(), flag);
        // The key's first two bytes are the line the record holds at 3.
        CheckRecordNumber("FPLNL", at.record(), Unpack("C", data, 3), Unpack("C", at.key(), 1),
                          "FPLNI");
        // Each unit is decoded whole, including one that is then skipped as sold. Its Unpack
        // leaves the names alphabet in force while visit runs.
        clsFloorPlan unit;
        unit.Unpack(data);
        if (FloorPlanUnitOpen(data)) visit(unit, FloorPlanUnitCost(unit.Cost, data));
    });
}

}  // namespace dv
