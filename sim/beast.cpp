// Beast compiled once for the simulator.
#include <boost/beast/src.hpp>
