/*
 * Checks a record reached through a key or chain link before it is decoded: that its status word
 * marks it in use, and that the number or text it holds equals the one its key names. Each failed
 * check throws a BasicError with source "ReadRecord", and its message names the file, the record
 * and what named it. ReadLiveRecord reads through the engine and then checks.
 */
#include "engine/live_record.h"

#include "engine/codec.h"
#include "engine/error.h"

namespace dv {

namespace {

constexpr const char* kSource = "ReadRecord";

// Takes held and key already formatted, so the number and text checks share one message.
[[noreturn]] void RaiseNumberDiffers(std::string_view file, int32_t record, const std::string& held,
                                     const std::string& key, std::string_view through) {
    throw BasicError(err::kRecordNumberDiffers, kSource,
                     "Record " + std::to_string(record) + " of " + std::string(file) +
                         " holds number " + held + ", yet " + std::string(through) +
                         " names it for number " + key);
}

std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 0x20 to 0x7E are copied as they are; any other byte, e.g. a tab (0x09), becomes
        // \x09, so an invisible difference shows.
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out + "\"";
}

}  // namespace

bool RecordInUse(std::string_view data) {
    // Data under 2 bytes has no status word and counts as in use.
    return data.size() < 2 || Unpack("J", data, 1) > 0;
}

void CheckLiveRecord(std::string_view data, std::string_view file, int32_t record,
                     std::string_view through) {
    if (RecordInUse(data)) return;
    // Reached only on failure, so data holds at least 2 bytes here.
    const int32_t status = Unpack("J", data, 1);
    throw BasicError(err::kRecordNotLive, kSource,
                     "Record " + std::to_string(record) + " of " + std::string(file) +
                         " is not in use (status word " + std::to_string(status) + "), yet " +
                         std::string(through) + " names it");
}

std::string ReadLiveRecord(cBusinessBasic& engine, const std::string& file, int32_t record,
                           std::string_view through) {
    int16_t flag = 0;
    std::string data = engine.LreadFile(file, record, flag);
    CheckLiveRecord(data, file, record, through);
    return data;
}

void CheckRecordNumber(std::string_view file, int32_t record, int32_t held, int32_t key,
                       std::string_view through) {
    if (held == key) return;
    RaiseNumberDiffers(file, record, std::to_string(held), std::to_string(key), through);
}

void CheckRecordText(std::string_view file, int32_t record, std::string_view held,
                     std::string_view key, std::string_view through) {
    if (held == key) return;
    RaiseNumberDiffers(file, record, Quoted(held), Quoted(key), through);
}

int32_t AsField(std::string_view code, int32_t number) {
    // Packing into a zeroed 4-byte buffer and unpacking again returns the number as that field
    // would keep it.
    std::string field(4, '\0');
    Pack(code, field, number, 1);
    return Unpack(code, field, 1);
}

}  // namespace dv
