// The demo data set's customers and counter documents, read back through the engine with the
// record classes and the invoice detail builder, and each damage kind of the counter documents.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/codec.h"
#include "records/event_log.h"
#include "sales/customer_record.h"
#include "sales/invoice_detail.h"
#include "sales/invoice_record.h"
#include "sampledata/demo_set.h"
#include "sampledata/sales_data.h"
#include "test_support/engine_test.h"

namespace dv {
namespace {

// Plan must run before Start: it adds the sales files to the set and keeps the counts the tests
// check against.
class DemoSalesData : public testing::EngineTest {
  protected:
    void Plan(sample::Scale scale) {
        sample::DemoPlan plan = sample::PlanFor(scale);
        summary_ = sample::AddSalesFiles(set, plan);
    }
    sample::SalesFilesSummary summary_;
    // The builders' entries, kept out of the system log.
    RecordingEventLog events_;
    // This is declared after events_, so it is built after and destroyed before the log it
    // installs.
    ScopedEventLog installed_{events_};
};

TEST_F(DemoSalesData, CustomersDecodeJoinedAndByName) {
    Plan(sample::Scale::kDemo);
    Start();
    std::string cursor(kCursorSize, '\0');
    std::string key(4, '\0');
    int32_t record = 0;
    bb().KFind("CUSTI", cursor, key, record, flag);
    // Only the sign of KFind's record is dropped; KNext's is kept, so the loop stops at the first
    // record that is zero or negative.
    record = std::abs(record);
    int32_t count = 0, charge = 0;
    clsCustomers c;
    while (record > 0) {
        // A customer is the CUSTL and ECUSTL records with the same number, joined before
        // unpacking.
        c.Unpack(bb().LreadFile("CUSTL", record, flag) + bb().LreadFile("ECUSTL", record, flag));
        EXPECT_EQ(c.Account, Unpack("L", key, 1));
        EXPECT_NE(c.Name.find_first_not_of(' '), std::string::npos);
        EXPECT_EQ(c.State.size(), 2u) << c.Address_Line_3;
        EXPECT_GE(c.Statement_Tot_Due, c.Statement_90_days);
        if (c.Credit_Code == "G") ++charge;
        // The name lookup is checked only on every 50th customer, at counts 0, 50, 100 and so on.
        if (count % 50 == 0) {
            EXPECT_EQ(GetCustomerName(c.Account), c.Name);
        }
        ++count;
        bb().KNext("CUSTI", cursor, key, record, flag);
    }
    EXPECT_EQ(count, summary_.customers);
    EXPECT_GT(charge, 0);
    // Both kinds of credit code must occur: at least one G and at least one other.
    EXPECT_LT(charge, count);
    EXPECT_EQ(GetCustomerName(sample::kTicketMissingCustomer), kCustomerNameNotFound);
}

TEST_F(DemoSalesData, TicketsAreChainsTheBuilderReadsWhole) {
    Plan(sample::Scale::kDemo);
    Start();
    std::string cursor(kCursorSize, '\0');
    std::string key(4, '\0');
    int32_t record = 0;
    bb().KFind("TICKI", cursor, key, record, flag);
    record = std::abs(record);
    int32_t tickets = 0, multi_page = 0;
    int64_t total = 0;
    clsInvoiceHistory head;
    while (record > 0) {
        head.Unpack(bb().LreadFile("INVOL", record, flag));
        // The ticket index key, read as L at position 1, must match the head page's invoice
        // number.
        EXPECT_EQ(head.Invoice_Number, Unpack("L", key, 1));
        total += head.Sub_Total;
        clsInvDetail detail;
        detail.InvoiceRec(record);
        detail.GetDetail();
        EXPECT_FALSE(detail.DetailError()) << detail.Builder().LastEntry();
        EXPECT_FALSE(detail.DetailReturn().empty());
        if (head.Number_of_Pages > 1) ++multi_page;
        ++tickets;
        bb().KNext("TICKI", cursor, key, record, flag);
    }
    EXPECT_EQ(tickets, summary_.tickets);
    EXPECT_GT(multi_page, 2);
    EXPECT_EQ(total, summary_.ticket_total_cents);
    // No build of a good ticket may leave a log entry.
    EXPECT_TRUE(events_.entries().empty());

    clsInvDetail first;
    first.InvoiceRec(summary_.first_ticket_head);
    first.GetDetail();
    EXPECT_EQ(first.Builder().PageRecords()[0], 3);
    EXPECT_GT(first.DetailReturn().size(), 16u);
}

TEST_F(DemoSalesData, EachDamageKindEndsTheFirstTicketsBuildWithAnEntry) {
    Plan(sample::Scale::kTiny);
    const struct {
        // Each case changes the image in place. The PageByte cases are capture-free lambdas, so
        // they convert to this pointer.
        void (*apply)(sample::DataSetImage&);
        const char* label;  // the first entry's procedure
    } cases[] = {
        {&sample::sales_damage::LoopPageChain, "BuildPage"},
        {[](sample::DataSetImage& i) { sample::sales_damage::PageByte(i, 0); }, "BuildPage"},
        {[](sample::DataSetImage& i) { sample::sales_damage::PageByte(i, 201); }, "BuildPage"},
        {&sample::sales_damage::MissingMiddlePage, "BuildDetail"},
        {&sample::sales_damage::SlotCountPastRecord, "BuildDetail"},
    };
    // The image is built once, and each case works on its own copy, so damage never carries into
    // the next case.
    const sample::DataSetImage clean = set.Build();
    for (const auto& c : cases) {
        sample::DataSetImage image = clean;
        c.apply(image);
        Start(image);
        // Entries are cleared after Start, so only the build's entries are checked.
        events_.Clear();
        clsInvDetail detail;
        detail.InvoiceRec(summary_.first_ticket_head);
        detail.GetDetail();
        EXPECT_TRUE(detail.DetailError());
        ASSERT_FALSE(events_.entries().empty());
        // Only the first entry's label is checked; later entries are not.
        EXPECT_NE(events_.entries()[0].find(std::string("clsInvDetail : ") + c.label),
                  std::string::npos)
            << events_.entries()[0];
        // The engine is reset here, before the next case starts on a fresh copy.
        Reset();
    }
}

}  // namespace
}  // namespace dv
