// The checks of a record reached through an index key or a chain link, made before it is
// decoded, where the record's own layout gives both sides of the relation. An INVOL page's
// status word names its kind (1, 2, 3, 13, 17, 19, 99 invoice pages, 80 and 81 shop-job pages)
// and, as in every record file, 0 or below marks a deleted record (zeros with the free chain's
// link): a document's key or link that names one names no page. Records whose layout reads no
// status word are decoded as they are. A record that carries the number its key or chain names
// (a customer's account, a ticket's number, a product line, a unit number, a G/L account) and
// holds another one is not the record the key or chain names.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/business_basic.h"

namespace dv {

// Raises 1062 "Record n of FILE is not in use (status word s), yet THROUGH names it" when the
// record's status word is 0 or below. `through` says what named it: "TICKI", "the link of
// record 7". It may also be a callable that returns that text, called only when the check
// fails: a walk that names each record in words of its own builds them for no record that passes.
void CheckLiveRecord(std::string_view data, std::string_view file, int32_t record,
                     std::string_view through);
template <std::invocable Through>
void CheckLiveRecord(std::string_view data, std::string_view file, int32_t record,
                     Through&& through);

// Whether a record is in use: its status word is above 0, or it is too short to hold one.
bool RecordInUse(std::string_view data);

// LreadFile followed by CheckLiveRecord.
std::string ReadLiveRecord(cBusinessBasic& engine, const std::string& file, int32_t record,
                           std::string_view through);

// Raises 1063 "Record n of FILE holds number h, yet THROUGH names it for number k" when the
// number the record holds is not its key's.
void CheckRecordNumber(std::string_view file, int32_t record, int32_t held, int32_t key,
                       std::string_view through);

// The same for a number a record holds as text (a unit number): the two texts are compared byte
// for byte, blanks and letter case as stored, and each is shown in quotes, a byte outside the
// printable ones as \xNN. `through` may be a callable, as for CheckLiveRecord.
void CheckRecordText(std::string_view file, int32_t record, std::string_view held,
                     std::string_view key, std::string_view through);
template <std::invocable Through>
void CheckRecordText(std::string_view file, int32_t record, std::string_view held,
                     std::string_view key, Through&& through);

// The number as a field of that code holds it (a "D" field keeps 24 bits): the number a record
// holds when it is the key's.
int32_t AsField(std::string_view code, int32_t number);

template <std::invocable Through>
void CheckLiveRecord(std::string_view data, std::string_view file, int32_t record,
                     Through&& through) {
    if (!RecordInUse(data)) CheckLiveRecord(data, file, record, std::string_view(through()));
}

template <std::invocable Through>
void CheckRecordText(std::string_view file, int32_t record, std::string_view held,
                     std::string_view key, Through&& through) {
    if (held != key) CheckRecordText(file, record, held, key, std::string_view(through()));
}

}  // namespace dv
