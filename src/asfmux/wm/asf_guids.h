/*
 * Names the object and type identifiers the header, data and index writers emit, built at compile
 * time with MakeGuid. The object identifiers open each object that ObjectScope writes, and the
 * media identifiers tag a stream as audio or video in its stream properties. kReserved1 fills the
 * fixed field at the start of the header extension, and kNoErrorCorrection marks streams written
 * without error correction.
 */
#pragma once

#include "kit/guid.h"

namespace tollimar::mux::asf {

inline constexpr GUID kHeaderObject = MakeGuid("75B22630-668E-11CF-A6D9-00AA0062CE6C");
inline constexpr GUID kDataObject = MakeGuid("75B22636-668E-11CF-A6D9-00AA0062CE6C");
inline constexpr GUID kSimpleIndexObject = MakeGuid("33000890-E5B1-11CF-89F4-00A0C90349CB");
inline constexpr GUID kFilePropertiesObject = MakeGuid("8CABDCA1-A947-11CF-8EE4-00C00C205365");
inline constexpr GUID kStreamPropertiesObject = MakeGuid("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
inline constexpr GUID kHeaderExtensionObject = MakeGuid("5FBF03B5-A92E-11CF-8EE3-00C00C205365");
inline constexpr GUID kContentDescriptionObject = MakeGuid("75B22633-668E-11CF-A6D9-00AA0062CE6C");
inline constexpr GUID kExtendedContentDescriptionObject = MakeGuid("D2D0A440-E307-11D2-97F0-00A0C95EA850");
inline constexpr GUID kStreamBitratePropertiesObject = MakeGuid("7BF875CE-468D-11D1-8D82-006097C9A2B2");
inline constexpr GUID kExtendedStreamPropertiesObject = MakeGuid("14E6A5CB-C672-4332-8399-A96952065B5A");
inline constexpr GUID kReserved1 = MakeGuid("ABD3D211-A9BA-11CF-8EE6-00C00C205365");
inline constexpr GUID kAudioMedia = MakeGuid("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
inline constexpr GUID kVideoMedia = MakeGuid("BC19EFC0-5B4D-11CF-A8FD-00805F5C442B");
inline constexpr GUID kNoErrorCorrection = MakeGuid("20FB5700-5B55-11CF-A8FD-00805F5C442B");

}  // namespace tollimar::mux::asf
