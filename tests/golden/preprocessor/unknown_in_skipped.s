#if 0
#pragma once
#endif
