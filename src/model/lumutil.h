#pragma once
// The shared device utilities in one include: byte order, CRC-16, IPv4 text, text helpers.
#include "model/byteorder.h"
#include "model/crc16.h"
#include "model/ipaddress.h"
#include "model/textutil.h"
