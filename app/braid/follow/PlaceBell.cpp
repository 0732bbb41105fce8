#include "braid/follow/PlaceBell.h"

std::string OrdinalPlace(int position) {
    // The teens take "th" whatever their last digit: 11ths, 12ths, 13ths, 111ths.
    const int lastTwo = position % 100;
    const char* suffix = "ths";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (position % 10) {
        case 1:
            suffix = "sts";
            break;
        case 2:
            suffix = "nds";
            break;
        case 3:
            suffix = "rds";
            break;
        default:
            break;
        }
    }
    return std::to_string(position) + suffix;
}

std::string PlaceBellText(int bell, int position, LeadWork work) {
    const std::string name = "Bell " + std::to_string(bell + 1) + ": ";
    if (work == LeadWork::Hunts)
        return name + "hunt bell";
    // Ringers say the bell in 1st place leads; "1sts place bell" is no ringer's word.
    if (position == 0)
        return name + "leads";
    return name + OrdinalPlace(position + 1) + " place bell";
}
