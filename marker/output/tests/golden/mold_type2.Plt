IN;
LT;
PU;SP1;
UL 7,400,5
LT7,4
LT;
PU;SP0;
PU;
SP0;
PG;
