/*
 * Reads an SNMP configuration reply of one exact size into a local record and hands it over only
 * when everything was read. On failure the caller's record stays untouched, and a null `out` just
 * checks the reply.
 */
#include "comm/replyparser.h"
#include "comm/wirereader.h"

namespace lumo {

bool ParseSnmpConfig(std::span<const std::uint8_t> partB, SnmpConfigData* out)
{
    if (partB.size() != kSnmpConfigSize)
        return false;
    WireReader reader(partB);
    SnmpConfigData d;
    // The results are joined with &=, which does not short-circuit: each field is still read after
    // a failed one, and the failure is judged once at the end.
    bool texts = reader.Text(kSnmpLongText, &d.sysName);
    texts &= reader.Text(kSnmpLongText, &d.sysLocation);
    texts &= reader.Text(kSnmpLongText, &d.contactInfo);
    texts &= reader.Text(kSnmpCommunity, &d.readCommunity);
    texts &= reader.Text(kSnmpCommunity, &d.writeCommunity);
    texts &= reader.Text(kSnmpCommunity, &d.trapCommunity);
    d.useHostList = reader.U8() != 0 ? 1 : 0;
    for (auto& host : d.validHosts)
        host = reader.U32();
    for (auto& host : d.trapTargets)
        host = reader.U32();
    if (!texts || !reader.AtEnd())
        return false;
    if (out)
        *out = std::move(d);
    return true;
}

} // namespace lumo
