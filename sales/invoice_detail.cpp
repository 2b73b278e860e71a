/*
 * Gives clsInvDetail its fixed page-chain policy over INVOL and adds two walks of an INVOL page
 * chain from a head record. Each walk opens its own INVOL page source and passes WalkPageChain a
 * callback that runs once for each page read: one keeps the page's link field, the other adds up
 * and checks slot counts.
 */
#include "sales/invoice_detail.h"

#include "engine/codec.h"
#include "engine/error.h"

namespace dv {

const PageChainPolicy clsInvDetail::kPolicy = {"clsInvDetail", "INVOL", true, 0, 0, nullptr, true};

clsInvDetail::clsInvDetail() : PageChainDocument(kPolicy) {}

int32_t FollowTicketChain(const std::string& head_record, int32_t head) {
    EnginePageSource invol("INVOL");
    int32_t link = 0;
    WalkPageChain(
        invol, head,
        [&link](int32_t, const std::string& page) {
            // This is overwritten on every page, so the result is the link field of the last page
            // the walk reads.
            link = Unpack("K", page, invol::kLinkPosition);
        },
        &head_record);
    return link;
}

int32_t CountTicketItems(const std::string& head_record, int32_t head,
                         std::vector<int32_t>* records) {
    EnginePageSource invol("INVOL");
    int32_t items = 0;
    WalkPageChain(
        invol, head,
        [&](int32_t n, const std::string& page) {
            const int32_t slots = Unpack("B", page, invol::kSlotsPosition);
            // This is the number of whole slots after the bytes before kFirstSlot. Integer
            // division drops a partial last slot, and a page no longer than those bytes holds 0.
            const int32_t capacity =
                page.size() < static_cast<size_t>(invol::kFirstSlot - 1)
                    ? 0
                    : static_cast<int32_t>(page.size() - (invol::kFirstSlot - 1)) /
                          invol::kSlotLength;
            if (slots > capacity) {
                PageChainDamaged("INVOL", "record " + std::to_string(n) + " counts " +
                                              std::to_string(slots) +
                                              " line slots, more than the " +
                                              std::to_string(capacity) + " its page holds");
            }
            items += slots;
            // The head's own record number is left out, so only the pages after it are listed.
            if (records != nullptr && n != head) records->push_back(n);
        },
        &head_record);
    return items;
}

}  // namespace dv
