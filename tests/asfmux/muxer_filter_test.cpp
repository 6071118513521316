// The muxer as a host sees it through the module's entry points: its
// interfaces, pins, accepted types, file name and state changes.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/profile_text.h"
#include "kit/wide_text.h"
#include "module_fixture.h"

namespace tollimar::mux::test {
namespace {

using FilterTest = MuxerTest;

TEST_F(FilterTest, EntryPointsRefuseUnknownClassesAndCountObjects) {
  ComPtr<IBaseFilter> other;
  // A class id the module doesn't serve is refused with CLASS_E_CLASSNOTAVAILABLE.
  EXPECT_EQ(Module().CreateInstance(MakeGuid("11111111-2222-3333-4444-555555555555"), IID_IBaseFilter, other.OutVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(Module().CanUnloadNow(), S_FALSE);  // the fixture's muxer is alive
  // Both the fixture's pointer and the graph holding the filter must be released before the module
  // reports it can unload.
  muxer_.Reset();
  graph_.Reset();
  EXPECT_EQ(Module().CanUnloadNow(), S_OK);
}

TEST_F(FilterTest, PinsAreVideoThenAudioWithTheirNames) {
  ComPtr<IEnumPins> pins;
  ASSERT_EQ(muxer_->EnumPins(pins.Out()), S_OK);
  IPin* found[3] = {};
  uint32_t fetched = 0;
  // Asking for three pins from a filter with two returns S_FALSE and sets fetched to 2.
  EXPECT_EQ(pins->Next(3, found, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  const char16_t* names[] = {u"Video In", u"Audio In"};
  for (int i = 0; i < 2; ++i) {
    PIN_INFO info{};
    ASSERT_EQ(found[i]->QueryPinInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.achName), names[i]);
    EXPECT_EQ(info.dir, PINDIR_INPUT);
    // QueryPinInfo adds a reference to the filter and Next adds one to each pin, so both are
    // released here.
    info.pFilter->Release();
    found[i]->Release();
  }
  ComPtr<IPin> audio;
  ASSERT_EQ(muxer_->FindPin(u"Audio In", audio.Out()), S_OK);
  ComPtr<IMemInputPin> memory;
  ASSERT_EQ(audio.As(IID_IMemInputPin, &memory), S_OK);
  // S_OK from ReceiveCanBlock means Receive may block the caller.
  EXPECT_EQ(memory->ReceiveCanBlock(), S_OK);
  EXPECT_EQ(memory->Receive(nullptr), E_POINTER);
}

struct TypeCase {
  const char* name;
  const char16_t* pin;
  CMediaType (*make)();
  HRESULT expected;
};

CMediaType AudioWithVideoFormat() {
  CMediaType type = PcmType();
  type.formattype = FORMAT_VideoInfo;
  return type;
}
CMediaType VideoMajorOnAudioFormat() {
  CMediaType type = PcmType();
  type.majortype = MEDIATYPE_Video;
  return type;
}
CMediaType ShortWaveFormat() {
  CMediaType type = PcmType();
  type.cbFormat = 8;  // a block too short for the format it names
  return type;
}
CMediaType ShortVideoInfo() {
  CMediaType type = VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB);
  // 40 bytes is shorter than a VIDEOINFOHEADER, so the declared block cannot hold the structure
  // its format type names.
  type.cbFormat = 40;
  return type;
}

// Each pin accepts only its own format type. The audio pin takes any audio subtype with a full
// WAVEFORMATEX, and the video pin takes VIDEOINFOHEADER or MPEG-2 video. VideoInfo2, a mismatched
// major type and a truncated format block are all refused.
const TypeCase kTypeCases[] = {
    {"pcm", u"Audio In", [] { return PcmType(); }, S_OK},
    {"any_audio_coding", u"Audio In",
     [] {
       CMediaType type = PcmType();
       type.subtype = SubtypeFromFourCC(0x55);  // MP3
       return type;
     },
     S_OK},
    {"audio_without_wave_format", u"Audio In", AudioWithVideoFormat, E_FAIL},
    {"audio_format_with_video_major", u"Audio In", VideoMajorOnAudioFormat, E_FAIL},
    {"truncated_wave_format", u"Audio In", ShortWaveFormat, E_FAIL},
    {"video_info", u"Video In", [] { return VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB); }, S_OK},
    {"compressed_video_info", u"Video In", [] { return VideoInfoType(SubtypeFromFourCC(0x44495658), 0x44495658); }, S_OK},
    {"mpeg2_video", u"Video In", [] { return Mpeg2VideoType(720, 576, 400000); }, S_OK},
    {"video_info2", u"Video In", VideoInfo2Type, E_FAIL},
    {"audio_on_video_pin", u"Video In", [] { return PcmType(); }, E_FAIL},
    {"truncated_video_info", u"Video In", ShortVideoInfo, E_FAIL},
};

TEST_F(FilterTest, PinsAcceptOnlyTheirFormatTypes) {
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Connect(c.pin, c.make()), c.expected);
    // Rebuilds the fixture so each case connects to a fresh, unconnected pin.
    TearDown();
    SetUp();
  }
}

TEST_F(FilterTest, ConnectionKeepsTheProposedType) {
  ASSERT_EQ(Connect(u"Audio In", PcmType(22050, 1, 8)), S_OK);
  ComPtr<IPin> audio;
  ASSERT_EQ(muxer_->FindPin(u"Audio In", audio.Out()), S_OK);
  AM_MEDIA_TYPE mt{};
  ASSERT_EQ(audio->ConnectionMediaType(&mt), S_OK);
  // The connection keeps the 22050 Hz the source proposed, not the 44100 Hz default.
  EXPECT_EQ(reinterpret_cast<WAVEFORMATEX*>(mt.pbFormat)->nSamplesPerSec, 22050u);
  // Releases the format block that ConnectionMediaType allocated into mt.
  FreeMediaType(mt);
  // A second source on an already connected pin is refused; it still sits in sources_ for
  // TearDown.
  EXPECT_EQ(Connect(u"Audio In", PcmType()), VFW_E_ALREADY_CONNECTED);
}

TEST_F(FilterTest, FileNameOfUpTo259CharactersIsKept) {
  ComPtr<IFileSinkFilter> sink;
  ASSERT_EQ(muxer_.As(IID_IFileSinkFilter, &sink), S_OK);
  WCHAR* name = nullptr;
  AM_MEDIA_TYPE mt;
  // Fills the type with a non-zero pattern so the checks below show that GetCurFile clears the
  // fields it reports.
  std::memset(static_cast<void*>(&mt), 0xAB, sizeof mt);
  ASSERT_EQ(sink->GetCurFile(&name, &mt), S_OK);
  // Before any SetFileName the current file is an empty string and the type is empty.
  EXPECT_EQ(std::u16string(name), u"");
  EXPECT_EQ(mt.majortype, GUID_NULL);
  EXPECT_EQ(mt.pbFormat, nullptr);
  CoTaskMemFree(name);

  // 259 characters are accepted and 260 refused; the longest accepted name comes back unchanged.
  const std::u16string longest(259, u'a');
  EXPECT_EQ(sink->SetFileName(longest.c_str(), nullptr), S_OK);
  EXPECT_EQ(sink->SetFileName(std::u16string(260, u'b').c_str(), nullptr), HresultFromWin32(206));
  EXPECT_EQ(sink->SetFileName(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(sink->GetCurFile(nullptr, nullptr), E_POINTER);
  ASSERT_EQ(sink->GetCurFile(&name, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), longest);
  CoTaskMemFree(name);
}

TEST_F(FilterTest, SeekingIsOnePassThroughToTheVideoSource) {
  ComPtr<IMediaSeeking> first, second;
  ASSERT_EQ(muxer_.As(IID_IMediaSeeking, &first), S_OK);
  ASSERT_EQ(muxer_.As(IID_IMediaSeeking, &second), S_OK);
  ComPtr<IMediaPosition> position;
  ASSERT_EQ(muxer_.As(IID_IMediaPosition, &position), S_OK);
  // Both queries return the same pointer, so there is a single pass-through object.
  EXPECT_EQ(first.Get(), second.Get());
  int64_t duration = 0;
  // With the video pin unconnected there is no upstream source to ask.
  EXPECT_EQ(first->GetDuration(&duration), VFW_E_NOT_CONNECTED);
  // The pass-through belongs to the filter: asking it for the filter gives the filter.
  ComPtr<IBaseFilter> back;
  ASSERT_EQ(first.As(IID_IBaseFilter, &back), S_OK);
  EXPECT_EQ(back.Get(), muxer_.Get());

  ASSERT_EQ(Connect(u"Video In", VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB)), S_OK);
  ASSERT_EQ(first->GetDuration(&duration), S_OK);
  // The duration comes from the connected TypeOnly source (5 × kSecond), and IMediaPosition
  // reports the same value as 5.0 seconds.
  EXPECT_EQ(duration, 5 * kSecond);
  double seconds = 0;
  ASSERT_EQ(position->get_Duration(&seconds), S_OK);
  EXPECT_DOUBLE_EQ(seconds, 5.0);
}

TEST_F(FilterTest, PauseNeedsAConnectedPin) {
  ASSERT_EQ(SetFileName(Path("out.asf")), S_OK);
  // Pause is refused while no pin is connected, even with a file name set.
  EXPECT_EQ(muxer_->Pause(), E_UNEXPECTED);
  FILTER_STATE state;
  ASSERT_EQ(muxer_->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Stopped);
}

TEST_F(FilterTest, PauseFailsWithTheWritersCodeWhenTheFolderIsMissing) {
  ASSERT_EQ(Connect(u"Audio In", PcmType()), S_OK);
  ASSERT_EQ(SetFileName(Path("no/such/folder/out.asf")), S_OK);
  // Pause passes the writer's failure code through, and the filter stays stopped.
  EXPECT_EQ(muxer_->Pause(), HresultFromWin32(3));
  FILTER_STATE state;
  ASSERT_EQ(muxer_->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Stopped);
  ComPtr<IPin> audio;
  ASSERT_EQ(muxer_->FindPin(u"Audio In", audio.Out()), S_OK);
  ComPtr<IMemInputPin> memory;
  ASSERT_EQ(audio.As(IID_IMemInputPin, &memory), S_OK);
  // Because the failed Pause left the filter stopped, input is refused as in any stopped state.
  EXPECT_EQ(memory->Receive(MakeSample(100, 0, 1000).Get()), VFW_E_WRONG_STATE);
  // Stopping a graph that never started logs nothing.
  EXPECT_EQ(muxer_->Stop(), S_OK);
  EXPECT_EQ(LogText(), "");
}

TEST_F(FilterTest, PauseWithoutAFileNameFails) {
  ASSERT_EQ(Connect(u"Audio In", PcmType()), S_OK);
  EXPECT_TRUE(FAILED(muxer_->Pause()));
  FILTER_STATE state;
  ASSERT_EQ(muxer_->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Stopped);
}

// Reads the whole registration store from the given folder; the result is empty if the file
// doesn't exist.
std::string StoreText(const std::string& folder) {
  std::ifstream in(folder + "/" + kRegistryStoreName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FilterTest, RegistrationWritesTheFilterAndKeepsOtherLines) {
  const std::string store = folder_ + "/" + kRegistryStoreName;
  {
    std::ofstream out(store);
    // A pre-existing store with a comment line, a program section and a blank line, all of which
    // registration must keep.
    out << "; settings\n[SOFTWARE\\tollimar]\nLanguage=en\n\n[SOFTWARE\\tollimar\\Log]\nLines=100\n";
  }
  ASSERT_EQ(Module().RegisterServer(), S_OK);
  ProfileText text;
  ASSERT_EQ(ProfileText::Load(store, &text), S_OK);
  const std::string filter =
      "SOFTWARE\\Classes\\CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\{7AF4AB47-B1F4-42B7-8109-B587E4EC7088}";
  EXPECT_EQ(text.Value(filter, "FriendlyName"), "Tollimar ASF Muxer");
  EXPECT_EQ(text.Value(filter, "Merit"), "0x00200000");
  // Two pins are described: Pin1 is named Input and is not an output, and Pin0 connects to a pin
  // named Output.
  EXPECT_EQ(text.Value(filter, "Pins"), "2");
  EXPECT_EQ(text.Value(filter, "Pin1.Name"), "Input");
  EXPECT_EQ(text.Value(filter, "Pin1.Output"), "0");
  EXPECT_EQ(text.Value(filter, "Pin0.ConnectsToPin"), "Output");
  EXPECT_EQ(text.Value(filter, "Pin0.Type0"),
            "{00000000-0000-0000-0000-000000000000}/{00000000-0000-0000-0000-000000000000}");
  const std::string server = "SOFTWARE\\Classes\\CLSID\\{7AF4AB47-B1F4-42B7-8109-B587E4EC7088}\\InprocServer32";
  // The default value of the server key must name the module file.
  EXPECT_NE(text.Value(server, "@").value_or("").find("tollmux.ax"), std::string::npos);
  // Section and key names are matched regardless of case, and the pre-existing value survives
  // registration.
  EXPECT_EQ(text.Value("software\\TOLLIMAR", "language"), "en");

  // Registering again changes nothing; unregistering twice leaves the original lines.
  const std::string registered = StoreText(folder_);
  ASSERT_EQ(Module().RegisterServer(), S_OK);
  EXPECT_EQ(StoreText(folder_), registered);
  EXPECT_EQ(Module().UnregisterServer(), S_OK);
  EXPECT_EQ(Module().UnregisterServer(), S_OK);
  EXPECT_EQ(StoreText(folder_),
            "; settings\n[SOFTWARE\\tollimar]\nLanguage=en\n\n[SOFTWARE\\tollimar\\Log]\nLines=100\n");
}

// A program section whose header carries a comment, added after the module
// registered, survives unregistering.
TEST_F(FilterTest, UnregisteringKeepsAProgramSectionAddedByHand) {
  ASSERT_EQ(Module().RegisterServer(), S_OK);
  {
    // Appends a second header for the program section, with a trailing comment, after registration
    // has run.
    std::ofstream out(folder_ + "/" + kRegistryStoreName, std::ios::app);
    out << "[SOFTWARE\\tollimar] ; kept by hand\nHelpURL=http://help.example/\n";
  }
  ASSERT_EQ(Module().UnregisterServer(), S_OK);
  EXPECT_NE(StoreText(folder_).find("[SOFTWARE\\tollimar] ; kept by hand\nHelpURL=http://help.example/\n"),
            std::string::npos);
}

TEST_F(FilterTest, RegistrationIntoAMissingProgramFolderFails) {
  // Points the program folder at a path that doesn't exist; registration must fail without
  // creating it.
  setenv("TOLLIMAR_HOME", Path("missing").c_str(), 1);
  EXPECT_EQ(Module().RegisterServer(), HresultFromWin32(3));
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

}  // namespace
}  // namespace tollimar::mux::test
