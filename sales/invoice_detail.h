// The invoice detail builder clsInvDetail: the lines of an invoice, pick ticket or saved
// invoice of INVOL, from its head page, with the names' alphabet " ,-." selected before the walk
// and no totals (a policy of the page-chain builder, records/page_chain.h). Beside it, the two
// walks of a pick ticket's chain the Open Sales Orders view and the pick-ticket detail make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/page_chain.h"

namespace dv {

class clsInvDetail : public PageChainDocument {
  public:
    clsInvDetail();

    // The INVOL record number of the document's head page.
    void InvoiceRec(int32_t record) { head_ = record; }
    // Builds the rows; never raises (see PageChainBuilder::GetDetail).
    void GetDetail() { builder_.GetDetail(head_); }

    static const PageChainPolicy kPolicy;

  private:
    int32_t head_ = 0;
};

// The chain walks of a document from its head page (record string and record number): the
// chain field at 110 of the last page read (page 1's date as mmddyy), and the sum of the slot
// counts of every page. Bounded; raise err::kPageChain or the engine's errors.
int32_t FollowTicketChain(const std::string& head_record, int32_t head);
// A page whose slot count is more than its record holds is err::kPageChain; records, when
// given, receives the record number of every page after the head.
int32_t CountTicketItems(const std::string& head_record, int32_t head,
                         std::vector<int32_t>* records = nullptr);

}  // namespace dv
