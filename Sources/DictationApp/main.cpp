#include "Shell/ProcessEntry.h"

int main(int argc, char** argv)
{
    return zorvi::app::ProcessEntry::run(argc, argv);
}
