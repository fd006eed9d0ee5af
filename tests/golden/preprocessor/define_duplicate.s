#define ORC_INVOKED 2
