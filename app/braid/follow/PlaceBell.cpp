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

std::string PlaceBellText(int bell, int position) {
    return "Bell " + std::to_string(bell + 1) + ": " + OrdinalPlace(position + 1) + " place bell";
}
