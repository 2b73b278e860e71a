// Every look-up of one record by its key takes that key's record or nothing: an index that lacks
// the key but holds the next one up never lends the next record's figures to the key sought.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/error.h"
#include "parts/order_files.h"
#include "parts/part_description.h"
#include "sales/customer_record.h"
#include "sales/views/gl_views.h"
#include "sales/views/pts_detail.h"
#include "sampledata/record_builder.h"
#include "service/detail_builders.h"
#include "service/views/shop_detail.h"
#include "shell/detail_form.h"
#include "test_support/engine_test.h"
#include "units/floor_plan_record.h"
#include "units/views/unit_detail.h"

namespace dv {
namespace {

using sample::RecordBuilder;
using sample::TextSet;

// One record of each file, under the key one above the key each look-up below asks for.
class KeyLookup : public testing::EngineTest {
  protected:
    // Builds one record in each file under a key one above the key each look-up below asks for. A
    // look-up that lands on the next key up would then show that record's text. For example, CUSTI
    // holds only 1002, so a read of customer 1001 has to report not found rather than "OTHER
    // CUSTOMER".
    KeyLookup() {
        auto& custl = set.AddRecordFile("CUSTL", 192);
        // ECUSTL is added beside CUSTL with one empty 128-byte record, and no index in this set
        // points into it.
        set.AddRecordFile("ECUSTL", 128).Add(RecordBuilder(128));
        // The 4-byte CUSTI key is built from 1002, and the same number is written into the
        // customer record at position 3, so key and record agree.
        set.AddIndex("CUSTI", 4)
            .Add(RecordBuilder(4).Bin(1, 'L', 1002).str(),
                 custl.Add(RecordBuilder(192)
                               .Bin(1, 'J', 1)
                               .Bin(3, 'D', 1002)
                               .Text(6, "OTHER CUSTOMER", 20, TextSet::kNames)));

        auto& vndrl = set.AddRecordFile("VNDRL", 96);
        set.AddIndex("VNDRI", 4)
            .Add(RecordBuilder(4).Bin(1, 'L', 502).str(),
                 vndrl.Add(RecordBuilder(96).Bin(1, 'J', 1).Text(6, "OTHER VENDOR", 20)));

        auto& manl = set.AddRecordFile("MANL", 200);
        set.AddIndex("MANI", 2).Add(RecordBuilder(2).Bin(1, 'C', 8).str(),
                                    manl.Add(RecordBuilder(200).Bin(1, 'J', 1).Bin(3, 'C', 8).Text(
                                        7, "OTHER PERSON", 20, TextSet::kNames)));

        auto& partl = set.AddRecordFile("PARTL", 192);
        set.AddRecordFile("EPARTL", 96);
        RecordBuilder part(192);
        // The part record carries the 12, the part number AB124, a cost of 4321 and the text
        // "OTHER PART". The present rows expect the last two back.
        part.Bin(1, 'J', 1)
            .Bin(3, 'C', 12)
            .PartNumber(5, "AB124")
            .Bin(61, 'D', 4321)
            .Text(179, "OTHER PART", 14);
        // The PARTI key is the record's own 14 bytes, starting after its first two. It matches
        // what PartKey builds, because PartKey writes the same fields two places earlier and keeps
        // bytes 0 to 13.
        set.AddIndex("PARTI", 14).Add(part.bytes().substr(2, 14), partl.Add(part));

        auto& unitl = set.AddRecordFile("UNITL", 512);
        // The UNITI key is the unit code padded to 8 characters, the same text the record holds at
        // position 20. BuildUnitInfo is called with the padded form.
        set.AddIndex("UNITI", 8)
            .Add("U1002   ", unitl.Add(RecordBuilder(512).Bin(1, 'J', 1).Raw(20, "U1002   ")));

        auto& chrtl = set.AddRecordFile("CHRTL", 64);
        // The 6-byte CHRTI key is built from 1 and 1002, the same pair FindChartAccount gets in
        // the present row.
        set.AddIndex("CHRTI", 6)
            .Add(RecordBuilder(6).Bin(1, 'C', 1).Bin(3, 'L', 1002).bytes(),
                 chrtl.Add(RecordBuilder(64)
                               .Bin(1, 'J', 1)
                               .Bin(3, 'C', 1)
                               .Bin(5, 'L', 1002)
                               .Raw(10, "OTHER ACCOUNT")));

        // A pick ticket's head page and a warranty claim's header, each under the next number.
        auto& invol = set.AddRecordFile("INVOL", 512);
        // The TICKI key is 30002 and the head record sets only its first field. Only the missing
        // ticket 30001 is checked against it.
        set.AddIndex("TICKI", 4)
            .Add(RecordBuilder(4).Bin(1, 'L', 30002).str(),
                 invol.Add(RecordBuilder(512).Bin(1, 'J', 1)));
        auto& warrl = set.AddRecordFile("WARRL", 512);
        // WARRI holds 7002. A claim look-up for 7001 must throw rather than return this record,
        // and the look-up for 7002 must return 1.
        set.AddIndex("WARRI", 4)
            .Add(RecordBuilder(4).Bin(1, 'L', 7002).str(),
                 warrl.Add(RecordBuilder(512).Bin(1, 'C', 1).Bin(5, 'L', 7002)));
    }

    // Builds the PARTI key for a part under the 12 that the part record uses, cut to the index's
    // 14-byte width.
    static std::string PartKey(const char* part) {
        return RecordBuilder(16).Bin(1, 'C', 12).PartNumber(3, part).str().substr(0, 14);
    }
};

TEST_F(KeyLookup, EachTakesItsOwnKeyOnly) {
    Start();
    CapturingDetailHost host;
    // Each row sets a look-up of the missing key against its not-found result. The present key's
    // result is cut with substr to the expected text's length, since names come back padded to
    // their field width.
    const struct {
        const char* index;
        const char* what;
        std::function<std::string()> missing;  // the key below the one the index holds
        std::string nothing;                   // what the look-up gives for no record
        std::function<std::string()> present;  // the key the index holds: its record is read
        std::string found;                     // and shows this
    } rows[] = {
        {"CUSTI", "customer name", [] { return GetCustomerName(1001); }, kCustomerNameNotFound,
         [] { return GetCustomerName(1002).substr(0, 14); }, "OTHER CUSTOMER"},
        {"CUSTI", "raw customer name", [&] { return RawCustomerName(bb(), 1001); }, "",
         [&] { return RawCustomerName(bb(), 1002).substr(0, 14); }, "OTHER CUSTOMER"},
        {"CUSTI", "customer record",
         [&] {
             // Each call uses a fresh clsCustomers, so only ReadCustomer's return value decides
             // the outcome.
             clsCustomers c;
             return std::string(ReadCustomer(bb(), 1001, c) ? "read" : "none");
         },
         "none",
         [&] {
             clsCustomers c;
             return std::string(ReadCustomer(bb(), 1002, c) ? "read" : "none");
         },
         "read"},
        {"VNDRI", "vendor name", [] { return VendorName(501); }, kVendorNotFound,
         [] { return VendorName(502).substr(0, 12); }, "OTHER VENDOR"},
        {"MANI", "mechanic or counterman", [&] { return PersonText(bb(), 7); }, "",
         [&] { return PersonText(bb(), 8).substr(0, 16); }, "8 - OTHER PERSON"},
        {"PARTI", "part description", [] { return GetPartDescription("12", "AB123"); },
         kDescriptionNotFound, [] { return GetPartDescription("12", "AB124").substr(0, 10); },
         "OTHER PART"},
        {"PARTI", "floor-plan part cost",
         [] { return std::to_string(GetPartCost(PartKey("AB123"))); }, "0",
         [] { return std::to_string(GetPartCost(PartKey("AB124"))); }, "4321"},
        {"PARTI", "order line's part",
         [] { return std::string(LookUpLinePart(PartKey("AB123")).found ? "found" : "none"); },
         "none",
         [] { return std::string(LookUpLinePart(PartKey("AB124")).found ? "found" : "none"); },
         "found"},
        {"UNITI", "unit detail",
         [] { return std::string(BuildUnitInfo("U1001   ") ? "form" : "none"); }, "none",
         [] { return std::string(BuildUnitInfo("U1002   ") ? "form" : "none"); }, "form"},
        {"CHRTI", "G/L account",
         [&] { return std::string(FindChartAccount(bb(), 1, 1001) ? "found" : "none"); }, "none",
         [&] { return FindChartAccount(bb(), 1, 1002)->name.substr(0, 13); }, "OTHER ACCOUNT"},
        {"TICKI", "pick-ticket detail",
         [&] {
             // Only the message from this call counts, so earlier ones are cleared. An empty list
             // means the ticket was shown.
             host.messages.clear();
             ShowPickTicket("30001", host);
             return host.messages.empty() ? std::string("shown") : host.messages[0];
         },
         "Pick-Ticket # 30001 is no longer open.", nullptr, ""},
        {"WARRI", "warranty claim",
         [&] {
             try {
                 // FindClaim reports a missing key by throwing BasicError, so the number and
                 // description are turned into one string to compare.
                 return std::to_string(FindClaim(bb(), 7001, "GetDetail"));
             } catch (const BasicError& e) {
                 return std::to_string(e.number()) + " " + e.description();
             }
         },
         "1041 No warranty claim for key 7001",
         [&] { return std::to_string(FindClaim(bb(), 7002, "GetDetail")); }, "1"},
    };
    for (const auto& row : rows) {
        // Names the index and the look-up in any failure, since every row runs in this one test.
        SCOPED_TRACE(std::string(row.index) + ": " + row.what);
        EXPECT_EQ(row.missing(), row.nothing);
        // The pick-ticket row has no present look-up, so only its missing half is checked.
        if (row.present) {
            EXPECT_EQ(row.present(), row.found) << "the index's own key is found";
        }
    }
}

}  // namespace
}  // namespace dv
