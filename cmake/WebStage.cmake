# cmake -DSRC=<assets> -DDST=<stage> -P WebStage.cmake: copies the authored assets for the page,
# leaving out the sounds a desktop build rendered there (the page gets its own).
file(COPY ${SRC} DESTINATION ${DST} PATTERN sounds EXCLUDE)
