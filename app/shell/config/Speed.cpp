/*
 * Reads the pace setting and maps between speeds and slider positions on a logarithmic scale:
 * position p shows kMaxSpeed raised to p / kSpeedSliderSteps.
 */
#include "shell/config/Speed.h"

#include "shell/config/Registry.h"

#include <algorithm>
#include <cmath>

int ReadSpeed(CRegistry& config) {
    CRegEntry& speed = config.Entry("Speed");
    if (!speed.Exists())
        return kDefaultSpeed;
    const int value = speed.AsInt();
    if (value < 0)
        return kDefaultSpeed;
    return std::min(value, kMaxSpeed);
}

int SpeedAtPosition(int position) {
    if (position >= kUnlimitedSpeedPosition)
        return 0;
    const double fraction = double(std::max(position, 0)) / kSpeedSliderSteps;
    // Position 130 gives 1000^(130/300) ≈ 19.95, which rounds to 20; position 0 gives 1.
    return static_cast<int>(std::lround(std::pow(double(kMaxSpeed), fraction)));
}

int SpeedPosition(int speed) {
    if (speed <= 0)
        return kUnlimitedSpeedPosition;
    const double fraction = std::log(double(std::min(speed, kMaxSpeed))) / std::log(kMaxSpeed);
    // This is the inverse: 20 gives log 20 / log 1000 ≈ 0.434, and times 300 that is ≈ 130.1, so
    // 130; any speed above kMaxSpeed shows at the top step.
    return static_cast<int>(std::lround(fraction * kSpeedSliderSteps));
}

QString SpeedText(int speed) {
    return speed <= 0 ? QStringLiteral("unlimited") : QStringLiteral("%1/s").arg(speed);
}
