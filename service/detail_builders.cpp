/*
 * Defines the two page-chain policies and the warranty claim lookup. ShopTotalFor and WarrTotalFor
 * map a line code to a total slot: labor, freight, misc or parts for the shop, and only labor or
 * parts for warranty. clsWarrDetail::GetDetail turns the claim key into a head page through WARRI
 * and the claim's header before the shared builder walks the page chain.
 */
#include "service/detail_builders.h"

#include <string>
#include <string_view>

#include "engine/error.h"
#include "engine/key_lookup.h"
#include "engine/tables.h"
#include "service/warranty_record.h"

namespace dv {
namespace {

int ShopTotalFor(std::string_view code) {
    if (code == "500") return clsShopDetail::kLabor;
    if (code == "502") return clsShopDetail::kFreight;
    if (code == "550") return clsShopDetail::kMisc;
    // Any unlisted code, including an empty one, lands in parts.
    return clsShopDetail::kParts;
}

int WarrTotalFor(std::string_view code) {
    return code == "500" ? clsWarrDetail::kLabor : clsWarrDetail::kParts;
}

}  // namespace

int32_t FindClaim(cBusinessBasic& engine, int32_t key, const char* source) {
    const int32_t record = FindByNumber(engine, "WARRI", key);
    if (record <= 0)
        throw BasicError(err::kClaimKey, source,
                         "No warranty claim for key " + std::to_string(key));
    return record;
}

const PageChainPolicy clsShopDetail::kPolicy = {"clsShopDetail",        "INVOL",       false, 97,
                                                clsShopDetail::kTotals, &ShopTotalFor, true};

const PageChainPolicy clsWarrDetail::kPolicy = {"clsWarrDetail",        "WARRL",       false, 0,
                                                clsWarrDetail::kTotals, &WarrTotalFor, false};

clsShopDetail::clsShopDetail() : PageChainDocument(kPolicy) {}

clsWarrDetail::clsWarrDetail() : PageChainDocument(kPolicy) {}

void clsWarrDetail::GetDetail() {
    // Cleared first, so a failed lookup leaves no earlier claim's rows or totals.
    builder_.Begin();
    int32_t head = 0;
    try {
        cBusinessBasic* engine = &RequireEngine("GetDetail");
        const int32_t record = FindClaim(*engine, key_, "GetDetail");
        clsWarranty claim;
        int16_t flag = 0;
        claim.Unpack(engine->LreadFile("WARRL", record, flag));
        head = claim.Inv_Ptr;
    } catch (const BasicError& e) {
        builder_.Fail("GetDetail", e);
        return;
    }
    builder_.WalkAndBuild(head);
}

}  // namespace dv
