IN;
LT;
PU;
SP0;
PG;
PU;
SP0;
PG;
