#pragma once
// Facts about the application and the device: identifiers, version, language, region, time zone, platform.

#include <string>

namespace Platform {

class DeviceInfo {
  public:
    DeviceInfo() = delete;

    // The application identifier (setting "applicationId"); "" when not set.
    static std::string ApplicationId();
    // The version text (setting "applicationVersion", else the build's version, e.g. "0.1.0").
    static std::string ApplicationVersion();
    // A random 128-bit id in 32 lower-case hexadecimal digits, made at first use and kept in the preference
    // "DeviceId"; a stored value of another form is replaced. Not a machine id: it goes with the data folder.
    static std::string DeviceId();

    // The system's preferred language as a lower-case ISO 639 code ("vi"); "en" when the system has none.
    static std::string Language();
    // The system's region as an upper-case two-letter code ("VN"), from the first preferred locale that
    // names one; "" when none does.
    static std::string Region();
    // The time zone's name ("Europe/Berlin"): TZ, else the /etc/localtime link, else /etc/timezone, else
    // "UTC". Only letters, digits and "/_+-:,." survive.
    static std::string TimeZoneName();
    // The local offset from UTC now, in minutes (east positive: +330 for India).
    static int TimeZoneOffsetMinutes();
    // The platform's name as SDL reports it ("Linux", "Android", "Windows").
    static std::string PlatformName();
};

}  // namespace Platform
