/*
 * Checks what the microphone choice rests on: whether the laptop lid is closed, how a PulseAudio
 * source becomes a MicDevice, and whether a list of sources holds a microphone at all. The lid is
 * read from a folder passed in, so a temporary one can play the ACPI tree, and the sources are
 * plain values that need no sound server.
 */
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseDevice.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(MicrophonePickerLid, ReadsTheAcpiLidStateAndCountsAbsenceAsOpen)
{
    QTemporaryDir root;
    const std::filesystem::path lids = root.filePath("lid").toStdString();
    // The folder has not been created yet: a machine without a lid counts as open.
    EXPECT_FALSE(MicrophonePicker::lidClosed(lids));

    std::filesystem::create_directories(lids / "LID0");
    std::ofstream(lids / "LID0" / "state") << "state:      open\n";
    EXPECT_FALSE(MicrophonePicker::lidClosed(lids));

    // Opening the stream again truncates the file, so only the closed state is left in it.
    std::ofstream(lids / "LID0" / "state") << "state:      closed\n";
    EXPECT_TRUE(MicrophonePicker::lidClosed(lids));
}

TEST(MicrophonePickerDevices, MapsBusFormFactorAndClass)
{
    struct Case {
        PulseDevice source;
        bool builtIn;
        bool osVirtual;
    };
    // The name stays "source" while the loop passes "other" as the default source, so no row may
    // come out as the system default.
    const auto source = [](std::string bus, std::string formFactor, std::string deviceClass, bool monitor) {
        PulseDevice device;
        device.name = "source";
        device.bus = std::move(bus);
        device.formFactor = std::move(formFactor);
        device.deviceClass = std::move(deviceClass);
        device.isMonitor = monitor;
        return device;
    };
    // Either the pci bus or the internal form factor is enough for a built-in device. The second
    // row has no bus and is still not virtual, so a missing bus alone does not decide that.
    const std::vector<Case> cases {
        {source("pci", "", "sound", false), true, false},
        {source("", "internal", "sound", false), true, false},
        {source("usb", "headset", "sound", false), false, false},
        {source("bluetooth", "headset", "sound", false), false, false},
        {source("", "", "monitor", true), false, true},
        {source("", "", "filter", false), false, true},
        {source("", "", "", false), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.bus + "/" + c.source.formFactor + "/" + c.source.deviceClass);
        const MicDevice device = MicrophonePicker::deviceOf(c.source, "other");
        EXPECT_EQ(device.isBuiltIn, c.builtIn);
        EXPECT_EQ(device.osVirtual, c.osVirtual);
        EXPECT_FALSE(device.isSystemDefault);
    }
    // Now the default's name matches the source's. The id comes from the name and the shown name
    // from the description.
    PulseDevice described = source("usb", "", "sound", false);
    described.description = "USB Microphone";
    const MicDevice device = MicrophonePicker::deviceOf(described, "source");
    EXPECT_EQ(device.id, "source");
    EXPECT_EQ(device.name, "USB Microphone");
    EXPECT_TRUE(device.isSystemDefault);
}

TEST(MicrophonePickerDevices, OnlyASourceThatIsNotAMonitorCountsAsAMicrophone)
{
    PulseDevice monitor;
    monitor.name = "speaker.monitor";
    monitor.isMonitor = true;
    PulseDevice microphone;
    microphone.name = "alsa_input.usb";
    EXPECT_FALSE(MicrophonePicker::hasMicrophone({}));
    EXPECT_FALSE(MicrophonePicker::hasMicrophone({monitor})) << "a monitor only echoes what is played";
    EXPECT_TRUE(MicrophonePicker::hasMicrophone({monitor, microphone}));
}

} // namespace
} // namespace zorvi::app
