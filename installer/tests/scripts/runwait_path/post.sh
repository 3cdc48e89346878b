echo "the system's sh ran post.sh" >> out.txt
