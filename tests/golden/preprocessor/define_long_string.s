#define Word 'ab'
