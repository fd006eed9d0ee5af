#include inc
