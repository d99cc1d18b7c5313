PG;
IN;
