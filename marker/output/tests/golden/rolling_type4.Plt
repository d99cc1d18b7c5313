PG;
